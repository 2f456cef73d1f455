"""Reads the letters out of a Latin letter's Unicode name, for the folding table's generator."""

import re

# Words that place the name among Latin letters or give its case, not its letters.
NAME_FRAME = {"LATIN", "MODIFIER", "LETTER", "SMALL", "CAPITAL", "SUBSCRIPT", "EPIGRAPHIC"}

# Words that say how a letter is drawn, not which letter it is: "TURNED H" is still an h.
LETTER_FORMS = {
    "TURNED", "REVERSED", "INVERTED", "SIDEWAYS", "LONG", "LONGA", "INSULAR", "BROKEN",
    "CLOSED", "OPEN", "SCRIPT", "BLACKLETTER", "BARRED", "BAR", "DOTLESS", "ROTUNDA", "HALF",
    "TOP", "BOTTOM", "TAILLESS", "STIRRUP", "BASELINE", "STRETCHED", "LENIS", "ARCHAIC",
    "VISIGOTHIC", "VOLAPUK", "ANGLICANA", "SIGMOID", "MIDDLE", "SCOTS", "OLD", "POLISH",
    "DIGRAPH", "LIGATURE",
}

# What follows WITH or WITHOUT is a mark, hook, stroke or tail on the letter, unless it names a
# letter of its own ("D WITH SMALL LETTER Z").
ATTACHMENT = re.compile(r" WITH(?:OUT)? (.*)")


def letters_of_name(name, letter_names):
    """The letters that a Latin letter's name spells, in the case the name gives, or None.

    Small capitals and epigraphic letters are capitals; a name without a case word is small.
    Once the frame, the attachments and the drawing forms are gone, one word must remain
    (DOUBLE before it writes it twice): a word of one or two letters is those letters ("R",
    "TZ"); a longer word is a spelled-out letter name and reads as letter_names gives it
    (SCHWA -> "e"). Anything else, such as GLOTTAL STOP or ALVEOLAR CLICK, spells no letters.
    """
    attachment = ATTACHMENT.search(name)
    if attachment and "LETTER" in attachment.group(1).split():
        return None
    words = name[:attachment.start() if attachment else len(name)].split()
    latin = words[:1] == ["LATIN"] or words[:2] == ["MODIFIER", "LETTER"]
    if not latin or "LETTER" not in words:
        return None
    capital = "CAPITAL" in words or ("EPIGRAPHIC" in words and "SMALL" not in words)
    rest = [w for w in words if w not in NAME_FRAME and w not in LETTER_FORMS]
    times = 1
    if rest[:1] == ["DOUBLE"]:
        times, rest = 2, rest[1:]
    if len(rest) != 1 or not rest[0].isalpha():
        return None
    word = rest[0]
    letters = word.lower() if len(word) <= 2 else letter_names.get(word)
    if letters is None:
        return None
    letters *= times
    return letters.upper() if capital else letters.lower()
