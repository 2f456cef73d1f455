#include "transformer/Folding.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

struct DecomposableLetter
{
    char32_t letter;
    char base;
};

#include "tests/transformer/UnicodeFacts.inc"

std::string hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool isPrintableAscii(std::string_view text)
{
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

} // namespace

TEST(FoldingTable, AsciiStaysAndEverythingElseBecomesPrintableAscii)
{
    for (char32_t c = 0; c < 0x80; ++c)
        ASSERT_EQ(transformer::foldCharacter(c), std::string(1, static_cast<char>(c))) << hex(c);
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c)
        ASSERT_TRUE(isPrintableAscii(transformer::foldCharacter(c))) << hex(c);
}

TEST(FoldingTable, DecomposableLatinLettersBecomeTheirBaseLetter)
{
    for (const DecomposableLetter& l : kDecomposableLatinLetters)
        EXPECT_EQ(transformer::foldCharacter(l.letter), std::string(1, l.base)) << hex(l.letter);
}

TEST(FoldingTable, UpperCaseLettersStayUpperCase)
{
    for (const char32_t c : kUpperCaseLetters) {
        for (const char folded : transformer::foldCharacter(c))
            EXPECT_FALSE(folded >= 'a' && folded <= 'z') << hex(c);
    }
}

TEST(FoldingTable, CombiningMarksVanish)
{
    for (const char32_t c : kCombiningMarks)
        EXPECT_EQ(transformer::foldCharacter(c), "") << hex(c);
}

namespace {

struct FoldCase
{
    char32_t character;
    const char* expected;
};

const FoldCase kFoldCases[] = {
    // Letters without a base letter take their customary plain spelling.
    {U'ß', "ss"},
    {U'æ', "ae"},
    {U'Æ', "AE"},
    {U'œ', "oe"},
    {U'ø', "o"},
    {U'ł', "l"},
    {U'Đ', "D"},
    {U'ð', "d"},
    {U'þ', "th"},
    {U'ı', "i"},
    {U'ŋ', "n"},
    {U'ħ', "h"},
    {U'ſ', "s"},
    {U'ẞ', "SS"},
    // Vietnamese letters with two marks.
    {U'ệ', "e"},
    {U'Ự', "U"},
    // Typographic signs and compatibility forms.
    {U'‘', "'"},
    {U'’', "'"},
    {U'“', "\""},
    {U'”', "\""},
    {U'–', "-"},
    {U'—', "-"},
    {U'…', "..."},
    {U'«', "<<"},
    {U'»', ">>"},
    {0x00A0, " "},
    {0x2003, " "},
    {0x3000, " "},
    {U'ﬁ', "fi"},
    {U'Ａ', "A"},
    {U'²', "2"},
    {U'½', " 1/2"},
    {U'×', "*"},
    {U'©', "(C)"},
    {U'°', "deg"},
    {U'£', "PS"},
    {U'µ', "u"},
    {U'€', "EUR"},
    // Invisible format characters vanish.
    {0x00AD, ""},
    {0x200B, ""},
    {0x200D, ""},
    {0x2060, ""},
    {0x202E, ""},
    {0xFEFF, ""},
    // Hand-written exceptions.
    {U'Ə', "E"},
    {U'ə', "e"},
    {0x2028, " "},
    // No plain form: one "?" each.
    {U'α', "?"},
    {U'Ж', "?"},
    {U'א', "?"},
    {U'ب', "?"},
    {U'中', "?"},
    {0x1F600, "?"},
    {0xFFFD, "?"},
    {0xE000, "?"},
    {0x0378, "?"},
    {0x110000, "?"},
};

} // namespace

TEST(FoldingTable, NamedCharacters)
{
    for (const FoldCase& c : kFoldCases)
        EXPECT_EQ(transformer::foldCharacter(c.character), c.expected) << hex(c.character);
}
