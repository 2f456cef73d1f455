#!/usr/bin/python3
"""Generates transformer/FoldingTable.cpp: the ASCII spelling of every Unicode code point.

Every source is licensed for what we ship: Unicode's data files and CLDR's transforms through
ICU (Unicode licence), any-ascii (ISC) and our own rules.

The rule, applied to each code point on its own; the first step that decides wins:
  1. ASCII (U+0000..U+007F) stays as it is.
  2. Combining marks (general category Mn, Mc, Me) and invisible format characters (Cf) map to
     nothing, so decomposed text folds like precomposed text and a soft hyphen disappears.
  3. A hand-written exception (EXCEPTIONS below), each with its reason, and click letters, which
     keep the sign they look like ("ʘ" is "@").
  4. A capital whose small letter step 6 decided reads as that letter: "Ɯ" is "M" as "ɯ" is "m".
  5. CLDR's Latin-ASCII transform (`uconv -x Latin-ASCII`) when it is printable ASCII.
  6. For characters of the Latin script: the letters their Unicode name spells
     (tools/letter_names.py): "LATIN SMALL LETTER R ROTUNDA" is "r".
  7. For characters of the Latin and Common scripts: any-ascii's transliteration when it is
     printable ASCII, not empty and no emoji short name (":snowman:" names a picture).
  8. For a small letter whose transliteration holds a capital: that transliteration in lower case.
  9. For characters of the Common script: circled digits and numbers as their digits, and
     ornamental or mirrored punctuation as the ASCII sign it stands for.
 10. Anything else: "?".
"Printable ASCII" is U+0020..U+007E: a transliteration that holds a control character would
change the line structure of the output.

Cased letters (Lu, Lt, Ll) keep their case and stay letters: a capital's spelling starts with a
capital, a small letter's (small capitals aside) holds none, and either is made of letters, or
is "?". Steps 5 and 7 give capitals their result in upper case ("Ɋ" never reads "q"); a
transliteration that still breaks the rule passes to the next step. A capital spelled with more
letters than one is marked (titleCases): the fold writes it in title case before a small letter
("Ægir" is "Aegir", "ÆGIR" stays "AEGIR"), which no per-character table can say.

Needs icu-devtools and unicode-data (Debian), and any-ascii from `npm ci --prefix tools`.
Run from anywhere:
    tools/generate_folding_table.py           rewrites transformer/FoldingTable.cpp and
                                              tests/transformer/UnicodeFacts.inc
    tools/generate_folding_table.py --check   fails when either differs from what it would write
"""

import collections
import os
import re
import subprocess
import sys

from any_ascii_data import read_any_ascii
from letter_names import letters_of_name
from language_rules import LANGUAGES

UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"
SCRIPTS = "/usr/share/unicode/Scripts.txt"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_PATH = os.path.join(ROOT, "transformer", "FoldingTable.cpp")
FACTS_PATH = os.path.join(ROOT, "tests", "transformer", "UnicodeFacts.inc")
LANGUAGES_PATH = os.path.join(ROOT, "transformer", "FoldingLanguages.cpp")
SCRIPTS_PATH = os.path.join(ROOT, "transformer", "FoldingScripts.cpp")
BLOCK_BITS = 7
# An entry's text is a C string in a 14-byte slot.
LONGEST_SPELLING = 13
MAX_CODE_POINT = 0x10FFFF

# Cases where every rule is plainly wrong for a reader; keep this list short.
EXCEPTIONS = {
    0x0085: (" ", "a next-line control inside a line is white space, not an unknown character"),
    0x2103: ("degC", "degree Celsius, spelled like the degree sign's 'deg'"),
    0x2109: ("degF", "degree Fahrenheit, spelled like the degree sign's 'deg'"),
    0x210C: ("H", "black-letter capital H; Latin-ASCII's 'x' names another letter"),
    0x2028: (" ", "a line separator inside a line is white space, not an unknown character"),
    0x2029: (" ", "a paragraph separator inside a line is white space, not an unknown character"),
    0xFFFD: ("?", "a malformed input unit shows as one '?' like any other unknown character"),
    # Arrows and shapes that any-ascii spells only as emoji short names: the sign they look like.
    0x2195: ("|", "an up-down arrow is drawn as a vertical line"),
    0x2196: ("\\", "a north-west arrow is drawn as a backslash"),
    0x2197: ("/", "a north-east arrow is drawn as a slash"),
    0x2198: ("\\", "a south-east arrow is drawn as a backslash"),
    0x2199: ("/", "a south-west arrow is drawn as a slash"),
    0x21A9: ("-", "an arrow with hook reads as a dash, like the other leftward arrows' shafts"),
    0x21AA: ("-", "an arrow with hook reads as a dash, like the other rightward arrows' shafts"),
    0x25AA: ("#", "a small square, as any-ascii spells the other filled squares"),
    0x25AB: ("#", "a small square, as any-ascii spells the other filled squares"),
    0x25B6: (">", "a right-pointing triangle points like '>'"),
    0x25C0: ("<", "a left-pointing triangle points like '<'"),
    0x3030: ("~", "a wavy dash is a tilde"),
    0x30FC: ("-", "the prolonged sound mark is a dash"),
    0xFF70: ("-", "the prolonged sound mark is a dash"),
}

# Click letters keep the sign they look like, hooks and curls aside ("ǃ" is "!"): their
# orthographic readings (any-ascii's "c", "x", "q") would turn a transcription into other letters.
CLICK_SIGNS = {"BILABIAL": "@", "DENTAL": "|", "LATERAL": "||", "ALVEOLAR": "|=", "RETROFLEX": "!"}

# Capitals spelled with two capitals whatever follows: Dutch writes "IJsselmeer".
CAPITAL_DIGRAPHS = {0x0132}

MARKS_AND_FORMAT = ("Mn", "Mc", "Me", "Cf")
NOT_CHARACTERS = ("Cn", "Cs", "Co")
CASED = ("Lu", "Lt", "Ll")

# Words that dress a punctuation sign up without changing which sign it is.
SIGN_ORNAMENTS = {"ORNAMENT", "ORNATE", "HEAVY", "MEDIUM", "LIGHT", "FLATTENED", "SANS-SERIF",
                  "TURNED", "REVERSED"}

Character = collections.namedtuple("Character", "name category numeric decomposition lower")


def read_characters():
    """Every assigned code point (ranges included) with its name, category, numeric value,
    canonical decomposition and small letter."""
    characters = {}
    range_start = None
    with open(UNICODE_DATA, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            code, name, category = int(fields[0], 16), fields[1], fields[2]
            if name.endswith(", First>"):
                range_start = code
                continue
            if name.endswith(", Last>"):
                for c in range(range_start, code + 1):
                    characters[c] = Character("", category, "", [], None)
                continue
            decomposition = fields[5].split()
            canonical = [] if fields[5].startswith("<") else [int(x, 16) for x in decomposition]
            lower = int(fields[13], 16) if fields[13] else None
            characters[code] = Character(name, category, fields[8], canonical, lower)
    return characters


def read_scripts():
    scripts = {}
    with open(SCRIPTS, encoding="utf-8") as data:
        for line in data:
            line = line.split("#")[0].strip()
            if not line:
                continue
            codes, script = [part.strip() for part in line.split(";")]
            first, _, last = codes.partition("..")
            for c in range(int(first, 16), int(last or first, 16) + 1):
                scripts[c] = script
    return scripts


def is_printable_ascii(text):
    return all(0x20 <= ord(ch) <= 0x7E for ch in text)


def is_ascii_letter(ch):
    return "a" <= ch <= "z" or "A" <= ch <= "Z"


def is_ascii_sign(text):
    return text not in ("", "?") and all(0x21 <= ord(c) <= 0x7E and not c.isalnum() for c in text)


def is_shortcode(text):
    """An emoji's short name, ":snowman:": a name for a picture, not a plain form of it."""
    return len(text) > 2 and text[0] == text[-1] == ":"


def is_click(character):
    return "CLICK" in character.name.split()


def click_sign(name):
    """The sign a click letter looks like: "LATIN LETTER DENTAL CLICK" is "|"."""
    words = name.split(" WITH ")[0].split()
    if words[-1:] != ["CLICK"] or words[:-2] not in (["LATIN", "LETTER"], ["MODIFIER", "LETTER"]):
        return None
    return CLICK_SIGNS.get(words[-2])


def is_small_capital(character):
    return "SMALL CAPITAL" in character.name


def keeps_case(text, character):
    """Whether text may spell this character: any text for an uncased one; for a cased letter
    "?" or letters (an apostrophe may stand among them, as in "'n") in the letter's case."""
    if character.category not in CASED or text == "?" or is_click(character):
        return True
    letters = text.replace("'", "")
    if not letters or not all(is_ascii_letter(ch) for ch in letters):
        return False
    if character.category in ("Lu", "Lt"):
        return text[0].isupper()
    return is_small_capital(character) or not any(ch.isupper() for ch in text)


def icu_transliterations(code_points, transform="Latin-ASCII"):
    """ICU's transform of each code point, each on a line of its own so no rule sees a
    neighbour."""
    text = "".join(chr(c) + "\n" for c in code_points)
    result = subprocess.run(["uconv", "-f", "UTF-8", "-t", "UTF-8", "-x", transform],
                            input=text.encode("utf-8"), capture_output=True, check=True)
    lines = result.stdout.decode("utf-8").split("\n")[:-1]
    if len(lines) != len(code_points):
        sys.exit("uconv changed the number of lines; cannot pair its output with its input")
    return dict(zip(code_points, lines))


def enclosed_number(character):
    """A circled digit or number, dingbat ones included, as its digits: "❶" is "1"."""
    words = character.name.split()
    if character.category != "No" or "CIRCLED" not in words or not {"DIGIT", "NUMBER"} & set(words):
        return None
    return character.numeric if character.numeric.isdigit() else None


def ornamented_sign(name, sign_names):
    """The ASCII sign that an ornamental or mirrored form of punctuation stands for: "❨" is "(",
    "⁏" is ";". A quotation mark ornament is a single or a double quote."""
    words = name.split()
    if not SIGN_ORNAMENTS.intersection(words):
        return None
    core = [w for w in words if w not in SIGN_ORNAMENTS]
    if core[-2:] == ["QUOTATION", "MARK"]:
        return "'" if "SINGLE" in core else '"'
    return sign_names.get(" ".join(core))


class Folder:
    """Decides the spelling of each code point by the rule above, and which step decided it."""

    def __init__(self):
        self.characters = read_characters()
        self.scripts = read_scripts()
        self.any_ascii = read_any_ascii()
        self.icu = icu_transliterations(
            [c for c, ch in sorted(self.characters.items())
             if c >= 0x80 and ch.category not in MARKS_AND_FORMAT + NOT_CHARACTERS])
        # Letter and sign names come from what the rule decides without them.
        self.letter_names = {}
        self.letter_name_sources = set()
        self.sign_names = {}
        first = {c: self.decide(c)[0] for c in self.characters}
        self.letter_names, self.letter_name_sources = self.spelled_letter_names(first)
        self.sign_names = self.sign_names_of(first)

    def spelled_letter_names(self, folded):
        """Letter names spelled out in Unicode names (ESH, SCHWA) with the letters their plain
        small letter folds to, so that "ESH WITH CURL" reads as "ʃ" does; and those letters."""
        names = {}
        sources = set()
        for c, ch in self.characters.items():
            match = re.fullmatch(r"LATIN SMALL LETTER ([A-Z]{3,})", ch.name)
            if match and folded[c].isalpha() and folded[c].islower():
                names[match.group(1)] = folded[c]
                sources.add(c)
        return names, sources

    def sign_names_of(self, folded):
        """The names of the ASCII signs and of the punctuation that folds to ASCII signs."""
        return {ch.name: folded[c] for c, ch in self.characters.items()
                if (c < 0x80 or ch.category.startswith("P")) and is_ascii_sign(folded[c])}

    def icu_spelling(self, c, character):
        spelled = self.icu.get(c)
        if spelled is None or not is_printable_ascii(spelled):
            return None
        return spelled.upper() if character.category == "Lu" else spelled

    def any_ascii_spelling(self, c, character):
        spelled = self.any_ascii.get(c, "")
        if (c not in self.icu or self.scripts.get(c) not in ("Latin", "Common") or not spelled
                or not is_printable_ascii(spelled) or is_shortcode(spelled)
                or len(spelled) > LONGEST_SPELLING):
            return None
        return spelled.upper() if character.category == "Lu" else spelled

    def small_letter_of_name_rule(self, c, character):
        """The spelling of a capital's small letter when the name rule decided that one: the
        transliteration was wrong for the pair, so "Ɯ" reads "M" like "ɯ" reads "m"."""
        if character.category != "Lu" or not character.lower:
            return None
        small, step = self.decide(character.lower)
        return small if step == "name rule" else None

    def decide(self, c):
        """(spelling, step) of code point c."""
        character = self.characters.get(c, Character("", "Cn", "", [], None))
        if c < 0x80:
            return chr(c), "ASCII"
        if character.category in NOT_CHARACTERS:
            return "?", "unassigned, surrogate or private use"
        if character.category in MARKS_AND_FORMAT:
            return "", "mark or format character"
        if c in EXCEPTIONS:
            return EXCEPTIONS[c][0], "exception"
        click = click_sign(character.name)
        if click:
            return click, "click letter"
        small = self.small_letter_of_name_rule(c, character)
        if small:
            return small.upper(), "name rule, as its small letter"
        icu = self.icu_spelling(c, character)
        if icu is not None and keeps_case(icu, character):
            return icu, "ICU Latin-ASCII"
        script = self.scripts.get(c)
        # A plain letter named by a spelled-out letter name is where that name's reading comes
        # from, not something the name rule decides.
        if script == "Latin" and c not in self.letter_name_sources:
            letters = letters_of_name(character.name, self.letter_names)
            if letters and keeps_case(letters, character):
                return letters, "name rule"
        any_ascii = self.any_ascii_spelling(c, character)
        if any_ascii is not None and keeps_case(any_ascii, character):
            return any_ascii, "any-ascii"
        spelled = icu or any_ascii
        if spelled and character.category == "Ll" and keeps_case(spelled.lower(), character):
            return spelled.lower(), "lower-case form"
        if script == "Common":
            number = enclosed_number(character)
            if number:
                return number, "circled digits"
            sign = ornamented_sign(character.name, self.sign_names)
            if sign:
                return sign, "ornamental punctuation"
        return "?", "no plain form"


def fold_table(folder):
    """The spelling of every code point, and how many code points each step decided."""
    table = {}
    steps = collections.Counter()
    for c in range(MAX_CODE_POINT + 1):
        table[c], step = folder.decide(c)
        steps[step] += 1
    return table, steps


def c_string(text):
    def escape(ch):
        if ch in '"\\?':
            return "\\" + ch
        if ord(ch) < 0x20 or ord(ch) == 0x7F:
            return "\\%03o" % ord(ch)
        return ch
    return '"' + "".join(escape(ch) for ch in text) + '"'


def title_cases(c, spelling, characters):
    """Whether a capital is spelled with more letters than one, all capitals ("Æ" is "AE"): before
    a small letter the fold writes it in title case ("Ægir" is "Aegir"), as CLDR's de-ASCII does
    for "Ä"."""
    character = characters.get(c)
    return (character is not None and character.category == "Lu" and c not in CAPITAL_DIGRAPHS
            and len(spelling) > 1
            and spelling.isalpha() and spelling.isupper())


def render_entries(name, entries):
    out = [f"const FoldEntry {name}[{len(entries)}] = {{\n"]
    out += [f"    {{{len(s)}, {c_string(s)}, {'true' if title else 'false'}}},\n"
            for s, title in entries]
    out.append("};\n\n")
    return out


def render_two_stage(prefix, table, characters):
    """The entries, blocks and block index of a two-stage table named by prefix ("kFold"), and
    its number of spellings, of blocks and its longest spelling."""
    keys = {c: (s, title_cases(c, s, characters)) for c, s in table.items()}
    entries = sorted(set(keys.values()), key=lambda e: (len(e[0]), e))
    longest = max(len(s) for s, _ in entries)
    if longest > LONGEST_SPELLING:
        sys.exit(f"a spelling of {longest} characters does not fit an entry")
    entry_index = {e: i for i, e in enumerate(entries)}
    blocks = []
    block_index = {}
    stage1 = []
    for start in range(0, MAX_CODE_POINT + 1, 1 << BLOCK_BITS):
        block = tuple(entry_index[keys[c]] for c in range(start, start + (1 << BLOCK_BITS)))
        if block not in block_index:
            block_index[block] = len(blocks)
            blocks.append(block)
        stage1.append(block_index[block])
    out = render_entries(f"{prefix}Entries", entries)
    out.append(f"const std::uint16_t {prefix}Blocks[{len(blocks)}][{1 << BLOCK_BITS}] = {{\n")
    out += ["    {" + ",".join(str(i) for i in block) + "},\n" for block in blocks]
    out.append("};\n\n")
    out.append(f"const std::uint16_t {prefix}BlockOfCodePoint[{len(stage1)}] = {{\n")
    out += ["    " + ",".join(str(b) for b in stage1[i:i + 32]) + ",\n"
            for i in range(0, len(stage1), 32)]
    out.append("};\n\n")
    return out, (len(entries), len(blocks), longest)


# The run-time layouts besides the two-stage table: every code point below U+0800 (all two-byte
# sequences) as a Spelling, and those below the window table's limit packed in 32 bits.
TWO_BYTE_LIMIT = 0x800
WINDOW_TABLE_LIMIT = 0x2200
NO_WINDOW_FORM = 0x80
TITLE_CASE_FORM = 0x80000000


def render_two_byte_spellings(table, characters):
    out = [f"static_assert(kTwoByteLimit == 0x{TWO_BYTE_LIMIT:X});\n\n"
           f"const Spelling kTwoByteSpellings[kTwoByteLimit] = {{\n"]
    for c in range(TWO_BYTE_LIMIT):
        title = "true" if title_cases(c, table[c], characters) else "false"
        out.append(f"    {{{c_string(table[c])}, {title}, {len(table[c])}}},\n")
    out.append("};\n\n")
    return out


def window_form(c, spelling, characters):
    """Up to four spelling bytes, the first lowest, or NO_WINDOW_FORM for a longer spelling or
    one holding a zero byte. A capital whose case the next character decides has at most three,
    and TITLE_CASE_FORM set."""
    title = title_cases(c, spelling, characters)
    if (c == WINDOW_TABLE_LIMIT or len(spelling) > (3 if title else 4)
            or not all(0 < ord(ch) < 0x80 for ch in spelling)):
        return NO_WINDOW_FORM
    return sum(ord(ch) << (8 * i) for i, ch in enumerate(spelling)) | (TITLE_CASE_FORM * title)


def render_window_table(table, characters):
    forms = [window_form(c, table.get(c, "?"), characters) for c in range(WINDOW_TABLE_LIMIT + 1)]
    out = [f"static_assert(kWindowTableLimit == 0x{WINDOW_TABLE_LIMIT:X} && "
           f"kNoWindowForm == 0x{NO_WINDOW_FORM:X} && kTitleCaseForm == 0x{TITLE_CASE_FORM:X});\n\n"
           "const std::uint32_t kWindowForms[kWindowTableLimit + 1] = {\n"]
    out += ["    " + ",".join(f"0x{f:X}" for f in forms[i:i + 12]) + ",\n"
            for i in range(0, len(forms), 12)]
    out.append("};\n\n")
    return out


def render_table(table, characters):
    """FoldingTable.cpp's text, and its number of spellings, of blocks and its longest spelling."""
    body, counts = render_two_stage("kFold", table, characters)
    out = ["// Generated by tools/generate_folding_table.py; do not edit.\n",
           '#include "transformer/FoldingTable.h"\n\nnamespace transformer {\n\n',
           f"static_assert(kFoldBlockBits == {BLOCK_BITS});\n\n"]
    out += body + render_two_byte_spellings(table, characters)
    out += render_window_table(table, characters)
    return "".join(out + ["} // namespace transformer\n"]), counts


def render_entry(c, spelling, characters):
    title = "true" if title_cases(c, spelling, characters) else "false"
    return f"{{{len(spelling)}, {c_string(spelling)}, {title}}}"


def render_languages(characters):
    """FoldingLanguages.cpp's text: each language's rules (tools/language_rules.py) and codes."""
    out = ["// Generated by tools/generate_folding_table.py from tools/language_rules.py; do not "
           "edit.\n",
           '#include "transformer/FoldOptions.h"\n\nnamespace transformer {\n\nnamespace {\n\n']
    for name, _, rules, source in LANGUAGES:
        if rules:
            out.append(f"// {name}: {source}.\nconst LanguageRule k{name}[] = {{\n")
            out += [f"    {{0x{c:04X}, {render_entry(c, spelling, characters)}}},\n"
                    for c, spelling in sorted(rules.items())]
            out.append("};\n\n")
    out.append("} // namespace\n\n")
    for index, (name, _, _, _) in enumerate(LANGUAGES, 1):
        out.append(f"static_assert(static_cast<int>(Language::{name}) == {index});\n")
    out.append(f"\nconst std::span<const LanguageRule> kLanguageRules[{len(LANGUAGES) + 1}] = {{\n"
               "    {},\n")
    out += [f"    k{name},\n" if rules else f"    {{}}, // {source}\n"
            for name, _, rules, source in LANGUAGES]
    out.append("};\n\n")
    codes = [(code, name) for name, language_codes, _, _ in LANGUAGES for code in language_codes]
    out.append(f"const LanguageCode kLanguageCodes[{len(codes) + 1}] = {{\n"
               '    {"none", Language::None},\n')
    out += [f'    {{"{code}", Language::{name}}},\n' for code, name in codes]
    out.append("};\n\n} // namespace transformer\n")
    return "".join(out)


# Scripts folded as Latin is: the letters, signs and marks every script shares.
FOLDED_SCRIPTS = ("Latin", "Common", "Inherited")


def script_spellings(folder, table):
    """The spelling of every code point in transliterate mode, and the code points that keep
    mode keeps: those of other scripts, and any other that has no plain form (U+FFFD aside,
    which stands for malformed input)."""
    characters, scripts = folder.characters, folder.scripts
    others = [c for c, ch in sorted(characters.items())
              if scripts.get(c) not in FOLDED_SCRIPTS
              and ch.category not in MARKS_AND_FORMAT + NOT_CHARACTERS]
    # ICU's Cyrillic-Latin is ISO 9, whose marks alone tell ж from з and ш from с: without them
    # both read z and s, so Cyrillic takes any-ascii's reading (zh, sh), other scripts ICU's.
    any_latin = icu_transliterations(others, "Any-Latin; Latin-ASCII")
    spelled = dict(table)
    for c in others:
        character = characters[c]
        candidates = [folder.any_ascii.get(c, ""), any_latin[c]]
        if scripts.get(c) != "Cyrillic":
            candidates.reverse()
        for candidate in candidates:
            if character.category == "Lu":
                candidate = candidate.upper()
            if (candidate and is_printable_ascii(candidate) and not is_shortcode(candidate)
                    and len(candidate) <= LONGEST_SPELLING and keeps_case(candidate, character)):
                spelled[c] = candidate
                break
    kept = [c for c in range(MAX_CODE_POINT + 1) if c != 0xFFFD and c >= 0x80
            and (table[c] == "?" or scripts.get(c) not in FOLDED_SCRIPTS)
            and characters.get(c, Character("", "Cn", "", [], None)).category
            not in MARKS_AND_FORMAT]
    return spelled, kept


def ranges_of(code_points):
    ranges = []
    for c in code_points:
        if ranges and ranges[-1][1] == c - 1:
            ranges[-1][1] = c
        else:
            ranges.append([c, c])
    return ranges


def render_scripts(folder, table):
    """FoldingScripts.cpp's text: the table of transliterate mode and the ranges keep mode
    keeps."""
    spelled, kept = script_spellings(folder, table)
    body, _ = render_two_stage("kScriptFold", spelled, folder.characters)
    ranges = ranges_of(kept)
    out = ["// Generated by tools/generate_folding_table.py; do not edit.\n",
           '#include "transformer/FoldOptions.h"\n\nnamespace transformer {\n\n']
    out += body
    out.append(f"const CodePointRange kKeptRanges[{len(ranges)}] = {{\n")
    out += ["    " + " ".join(f"{{0x{a:04X}, 0x{b:04X}}}," for a, b in ranges[i:i + 4]) + "\n"
            for i in range(0, len(ranges), 4)]
    out.append(f"}};\n\nconst std::size_t kKeptRangeCount = {len(ranges)};\n\n"
               "} // namespace transformer\n")
    return "".join(out)


def base_letter(c, characters):
    """The first character of the full canonical decomposition."""
    while c in characters and characters[c].decomposition:
        c = characters[c].decomposition[0]
    return c


LATIN_LETTER_BLOCKS = [(0x00C0, 0x024F), (0x1E00, 0x1EFF)]


def code_point_list(name, codes, comment):
    out = [f"// {comment}\ninline constexpr char32_t {name}[] = {{\n"]
    out += ["    " + ", ".join(f"0x{c:04X}" for c in codes[i:i + 12]) + ",\n"
            for i in range(0, len(codes), 12)]
    out.append("};\n\n")
    return "".join(out)


def render_facts(characters):
    """UnicodeFacts.inc's text: the code points the table's tests check, by kind."""
    decomposable = []
    for first, last in LATIN_LETTER_BLOCKS:
        for c in range(first, last + 1):
            character = characters.get(c)
            if not (character and character.category.startswith("L") and character.decomposition):
                continue
            base = base_letter(c, characters)
            if base < 0x80 and chr(base).isalpha():
                decomposable.append((c, base))

    def having(test):
        return [c for c, ch in sorted(characters.items()) if test(ch)]

    out = ["// Generated by tools/generate_folding_table.py from UnicodeData.txt; do not edit.\n",
           "// Latin letters whose canonical decomposition starts with an ASCII letter.\n",
           "inline constexpr DecomposableLetter kDecomposableLatinLetters[] = {\n"]
    out += [f"    {{0x{c:04X}, '{chr(base)}'}},\n" for c, base in decomposable]
    out.append("};\n\n")
    # Click letters keep the sign they look like ("ʘ" is "@"), so no cased list holds them.
    lists = [
        ("kUpperCaseLetters", "Capital letters.", lambda ch: ch.category == "Lu"),
        ("kTitleCaseLetters", "Title-case letters: a capital joined to small letters.",
         lambda ch: ch.category == "Lt"),
        ("kLowerCaseLetters", "Small letters, small capitals aside.",
         lambda ch: ch.category == "Ll" and not is_small_capital(ch)),
        ("kSmallCapitalLetters", "Small capitals, spelled in capitals.",
         lambda ch: ch.category == "Ll" and is_small_capital(ch)),
    ]
    for name, comment, test in lists:
        out.append(code_point_list(name, having(lambda ch: test(ch) and not is_click(ch)), comment))
    marks = having(lambda ch: ch.category in ("Mn", "Mc", "Me"))
    out.append(code_point_list("kCombiningMarks", marks, "Combining marks."))
    return "".join(out)


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit("usage: generate_folding_table.py [--check]")
    folder = Folder()
    table, steps = fold_table(folder)
    table_text, counts = render_table(table, folder.characters)
    outputs = {TABLE_PATH: table_text, FACTS_PATH: render_facts(folder.characters),
               LANGUAGES_PATH: render_languages(folder.characters),
               SCRIPTS_PATH: render_scripts(folder, table)}
    stale = []
    for path, text in outputs.items():
        if os.path.exists(path):
            with open(path, encoding="utf-8") as current:
                if current.read() == text:
                    continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "w", encoding="utf-8") as out:
                out.write(text)
    if stale:
        sys.exit("not what tools/generate_folding_table.py writes: " + ", ".join(stale))
    if check:
        return
    print("%d spellings, %d blocks, longest %d characters" % counts)
    for step, count in sorted(steps.items(), key=lambda item: -item[1]):
        print(f"{count:9d}  {step}")


if __name__ == "__main__":
    main()
