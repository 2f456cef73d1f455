#!/usr/bin/python3
"""Generates transformer/FoldingTable.cpp: the ASCII spelling of every Unicode code point.

The rule, applied to each code point on its own:
  1. ASCII (U+0000..U+007F) stays as it is.
  2. Combining marks (general category Mn, Mc, Me) and invisible format characters (Cf) map to
     nothing, so decomposed text folds like precomposed text and a soft hyphen disappears.
  3. A hand-written exception (EXCEPTIONS below), each with its reason.
  4. ICU's Latin-ASCII transliteration (`uconv -x Latin-ASCII`) when it is printable ASCII.
  5. For characters of the Latin and Common scripts only: python3-unidecode's transliteration
     when it is printable ASCII and not empty.
  6. Anything else: "?".
"Printable ASCII" is U+0020..U+007E: a transliteration that holds a control character (unidecode
spells U+2028 as a line feed) would change the line structure of the output. Upper-case letters
(Lu) get their result in upper case, so "Ɋ" never reads "q".

Needs icu-devtools, python3-unidecode and unicode-data (Debian). Run from anywhere:
    tools/generate_folding_table.py
It rewrites transformer/FoldingTable.cpp and tests/transformer/UnicodeFacts.inc.
"""

import os
import subprocess
import sys

import unidecode

UNICODE_DATA = "/usr/share/unicode/UnicodeData.txt"
SCRIPTS = "/usr/share/unicode/Scripts.txt"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BLOCK_BITS = 7
MAX_CODE_POINT = 0x10FFFF

# Cases where both transliterations are plainly wrong for a reader; keep this list short.
EXCEPTIONS = {
    0x018E: ("E", "turned E is a letter E; unidecode's '3' is a digit"),
    0x018F: ("E", "Azerbaijani schwa is written E without its marks; unidecode's '@' is no letter"),
    0x01DD: ("e", "turned e is a letter e; unidecode's '@' is no letter"),
    0x0259: ("e", "Azerbaijani schwa is written e without its marks; unidecode's '@' is no letter"),
    0x210C: ("H", "black-letter capital H; unidecode's 'x' names another letter"),
    0x2028: (" ", "a line separator inside a line is white space, not an unknown character"),
    0x2029: (" ", "a paragraph separator inside a line is white space, not an unknown character"),
    0xFFFD: ("?", "a malformed input unit shows as one '?' like any other unknown character"),
}


def read_categories():
    """General category of every assigned code point, ranges included."""
    categories = {}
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
                    categories[c] = category
                continue
            categories[code] = category
    return categories


def read_decompositions():
    decompositions = {}
    with open(UNICODE_DATA, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            if fields[5] and not fields[5].startswith("<"):
                decompositions[int(fields[0], 16)] = [int(x, 16) for x in fields[5].split()]
    return decompositions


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


def icu_transliterations(code_points):
    """Latin-ASCII of each code point, each on a line of its own so no rule sees a neighbour."""
    text = "".join(chr(c) + "\n" for c in code_points)
    result = subprocess.run(["uconv", "-f", "UTF-8", "-t", "UTF-8", "-x", "Latin-ASCII"],
                            input=text.encode("utf-8"), capture_output=True, check=True)
    lines = result.stdout.decode("utf-8").split("\n")[:-1]
    if len(lines) != len(code_points):
        sys.exit("uconv changed the number of lines; cannot pair its output with its input")
    return dict(zip(code_points, lines))


def fold_table():
    categories = read_categories()
    scripts = read_scripts()
    candidates = [c for c, cat in sorted(categories.items())
                  if c >= 0x80 and cat not in ("Mn", "Mc", "Me", "Cf", "Cs", "Co", "Cn")]
    icu = icu_transliterations(candidates)
    table = {}
    for c in range(MAX_CODE_POINT + 1):
        category = categories.get(c, "Cn")
        if c < 0x80:
            folded = chr(c)
        elif category in ("Mn", "Mc", "Me", "Cf"):
            folded = ""
        elif c in EXCEPTIONS:
            folded = EXCEPTIONS[c][0]
        elif c in icu and is_printable_ascii(icu[c]):
            folded = icu[c]
        elif c in icu and scripts.get(c) in ("Latin", "Common"):
            spelled = unidecode.unidecode(chr(c))
            folded = spelled if spelled and is_printable_ascii(spelled) else "?"
        else:
            folded = "?"
        if category == "Lu":
            folded = folded.upper()
        table[c] = folded
    return table, categories


def c_string(text):
    def escape(ch):
        if ch in '"\\?':
            return "\\" + ch
        if ord(ch) < 0x20 or ord(ch) == 0x7F:
            return "\\%03o" % ord(ch)
        return ch
    return '"' + "".join(escape(ch) for ch in text) + '"'


def write_table(table, path):
    strings = sorted(set(table.values()), key=lambda s: (len(s), s))
    longest = max(len(s) for s in strings)
    if longest > 15:
        sys.exit(f"a spelling of {longest} characters does not fit an entry")
    string_index = {s: i for i, s in enumerate(strings)}
    blocks = []
    block_index = {}
    stage1 = []
    for start in range(0, MAX_CODE_POINT + 1, 1 << BLOCK_BITS):
        block = tuple(string_index[table[c]] for c in range(start, start + (1 << BLOCK_BITS)))
        if block not in block_index:
            block_index[block] = len(blocks)
            blocks.append(block)
        stage1.append(block_index[block])
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Generated by tools/generate_folding_table.py; do not edit.\n")
        out.write('#include "FoldingTable.h"\n\nnamespace transformer {\n\n')
        out.write(f"static_assert(kFoldBlockBits == {BLOCK_BITS});\n\n")
        out.write(f"const FoldEntry kFoldEntries[{len(strings)}] = {{\n")
        for s in strings:
            out.write(f"    {{{len(s)}, {c_string(s)}}},\n")
        out.write("};\n\n")
        out.write(f"const std::uint16_t kFoldBlocks[{len(blocks)}][{1 << BLOCK_BITS}] = {{\n")
        for block in blocks:
            out.write("    {" + ",".join(str(i) for i in block) + "},\n")
        out.write("};\n\n")
        out.write(f"const std::uint16_t kFoldBlockOfCodePoint[{len(stage1)}] = {{\n")
        for i in range(0, len(stage1), 32):
            out.write("    " + ",".join(str(b) for b in stage1[i:i + 32]) + ",\n")
        out.write("};\n\n} // namespace transformer\n")
    return len(strings), len(blocks), longest


def base_letter(c, decompositions):
    """The first character of the full canonical decomposition."""
    while c in decompositions:
        c = decompositions[c][0]
    return c


LATIN_LETTER_BLOCKS = [(0x00C0, 0x024F), (0x1E00, 0x1EFF)]


def write_facts(categories, path):
    decompositions = read_decompositions()
    decomposable = []
    for first, last in LATIN_LETTER_BLOCKS:
        for c in range(first, last + 1):
            if not categories.get(c, "Cn").startswith("L") or c not in decompositions:
                continue
            base = base_letter(c, decompositions)
            if base < 0x80 and chr(base).isalpha():
                decomposable.append((c, base))
    upper = [c for c, cat in sorted(categories.items()) if cat == "Lu"]
    marks = [c for c, cat in sorted(categories.items()) if cat in ("Mn", "Mc", "Me")]
    with open(path, "w", encoding="utf-8") as out:
        out.write("// Generated by tools/generate_folding_table.py from UnicodeData.txt; do not edit.\n")
        out.write("// Latin letters whose canonical decomposition starts with an ASCII letter.\n")
        out.write("inline constexpr DecomposableLetter kDecomposableLatinLetters[] = {\n")
        for c, base in decomposable:
            out.write(f"    {{0x{c:04X}, '{chr(base)}'}},\n")
        out.write("};\n\n")
        for name, codes in (("kUpperCaseLetters", upper), ("kCombiningMarks", marks)):
            out.write(f"inline constexpr char32_t {name}[] = {{\n")
            for i in range(0, len(codes), 12):
                out.write("    " + ", ".join(f"0x{c:04X}" for c in codes[i:i + 12]) + ",\n")
            out.write("};\n\n")


def main():
    table, categories = fold_table()
    counts = write_table(table, os.path.join(ROOT, "transformer", "FoldingTable.cpp"))
    write_facts(categories, os.path.join(ROOT, "tests", "transformer", "UnicodeFacts.inc"))
    print("%d spellings, %d blocks, longest %d characters" % counts)


if __name__ == "__main__":
    main()
