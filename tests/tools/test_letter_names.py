"""The reading of Latin letter names that the folding table's generator falls back on."""

import unittest

from letter_names import letters_of_name

LETTER_NAMES = {"SCHWA": "e", "ESH": "s"}

SPELLED = [
    ("LATIN SMALL LETTER R ROTUNDA", "r"),
    ("LATIN CAPITAL LETTER TZ", "TZ"),
    ("LATIN SMALL LETTER TZ", "tz"),
    ("LATIN SMALL LETTER TURNED H", "h"),
    ("LATIN SMALL LETTER REVERSED C", "c"),
    ("LATIN SMALL LETTER SIDEWAYS OPEN O", "o"),
    ("LATIN SMALL LETTER INSULAR G", "g"),
    ("LATIN SMALL LETTER BROKEN L", "l"),
    ("LATIN SMALL LETTER LONG S", "s"),
    ("LATIN SMALL LETTER INVERTED OE", "oe"),
    ("LATIN SMALL LETTER DZ DIGRAPH WITH RETROFLEX HOOK", "dz"),
    ("MODIFIER LETTER SMALL LIGATURE OE", "oe"),
    ("LATIN SMALL LETTER DOUBLE R", "rr"),
    ("LATIN SMALL LETTER R WITHOUT HANDLE", "r"),
    ("LATIN SMALL LETTER X WITH LONG LEFT LEG AND LOW RIGHT RING", "x"),
    # Small capitals and epigraphic letters are capitals; a name without a case word is small.
    ("LATIN LETTER SMALL CAPITAL OPEN O", "O"),
    ("LATIN CAPITAL LETTER SMALL CAPITAL I", "I"),
    ("MODIFIER LETTER SMALL CAPITAL AA", "AA"),
    ("LATIN EPIGRAPHIC LETTER REVERSED F", "F"),
    ("LATIN LETTER STRETCHED C", "c"),
    ("MODIFIER LETTER SMALL C WITH CURL", "c"),
    ("MODIFIER LETTER CAPITAL V", "V"),
    # Spelled-out letter names read as the letters they are given.
    ("LATIN SUBSCRIPT SMALL LETTER SCHWA", "e"),
    ("LATIN SMALL LETTER ESH WITH PALATAL HOOK", "s"),
    ("LATIN LETTER SMALL CAPITAL ESH", "S"),
]

REFUSED = [
    "LATIN LETTER ALVEOLAR CLICK",
    "LATIN LETTER GLOTTAL STOP",
    "LATIN SMALL LETTER GLOTTAL STOP",
    "LATIN LETTER PHARYNGEAL VOICED FRICATIVE",
    "MODIFIER LETTER APOSTROPHE",
    "LATIN SMALL LETTER CHI",
    "LATIN SMALL LETTER TRESILLO",
    "LATIN SMALL LETTER TURNED O OPEN-O",
    "LATIN CAPITAL LETTER L WITH SMALL LETTER J",
    "LATIN SMALL LETTER DOUBLE",
    "GREEK SMALL LETTER ALPHA",
    "ROMAN NUMERAL REVERSED ONE HUNDRED",
    "",
]


class LettersOfNameTest(unittest.TestCase):
    def test_names_that_spell_letters(self):
        for name, letters in SPELLED:
            with self.subTest(name=name):
                self.assertEqual(letters_of_name(name, LETTER_NAMES), letters)

    def test_names_that_spell_no_letters(self):
        for name in REFUSED:
            with self.subTest(name=name):
                self.assertIsNone(letters_of_name(name, LETTER_NAMES))

    def test_an_unknown_letter_name_spells_nothing(self):
        self.assertIsNone(letters_of_name("LATIN SUBSCRIPT SMALL LETTER SCHWA", {}))


if __name__ == "__main__":
    unittest.main()
