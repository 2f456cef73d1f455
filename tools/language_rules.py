"""Per-language spellings that replace the folding table's, each with its source.

CLDR's transforms (through ICU) decide where they have a rule; the ICAO machine-readable passport
table (Doc 9303, part 3, the transliteration of Latin characters) otherwise. A language whose
customary plain spelling is the folding table's own has no rules: choosing it changes nothing,
and its entry says why. A capital spelled with two letters is written in title case before a
small letter like every such capital ("Ägypten" is "Aegypten", "ÄGYPTEN" is "AEGYPTEN").
"""

# (enum name, language codes, {code point: spelling}, source)
LANGUAGES = [
    ("German", ("de",),
     {0x00C4: "AE", 0x00D6: "OE", 0x00DC: "UE", 0x00E4: "ae", 0x00F6: "oe", 0x00FC: "ue"},
     "CLDR de-ASCII (uconv -x de-ASCII); ß and ẞ are ss and SS in the table already"),
    ("DanishNorwegian", ("da", "nb", "nn", "no"),
     {0x00C5: "AA", 0x00E5: "aa", 0x00D8: "OE", 0x00F8: "oe"},
     "ICAO Doc 9303 part 3: Å is AA and Ø is OE, the Danish and Norwegian spellings without "
     "the letters; Æ is AE in the table already"),
    ("Swedish", ("sv",), {},
     "none: CLDR has no Swedish ASCII rule, and Swedish names drop the marks (Åsa, Märta, Örjan "
     "as Asa, Marta, Orjan) as the table does; ICAO's AA, AE, OE serve the passport's machine "
     "zone only"),
    ("Finnish", ("fi",), {},
     "none: CLDR has no Finnish ASCII rule, and Finnish names drop the dots (Mäkelä as Makela) "
     "as the table does"),
    ("Icelandic", ("is",), {},
     "none: the table already spells þ th, ð d and æ ae as ICAO Doc 9303 part 3 does"),
    ("Dutch", ("nl",), {},
     "none: the table already spells ĳ ij and keeps Ĳ as IJ before small letters (IJsselmeer), "
     "as CLDR's nl-Title capitalises it"),
    ("Turkish", ("tr",), {},
     "none: the table already spells ı i and İ I, as CLDR's Latin-ASCII does"),
]
