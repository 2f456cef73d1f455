#include "transformer/FoldingTable.h"

#include "transformer/Folding.h"

#include <algorithm>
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

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

bool isSmall(char c)
{
    return c >= 'a' && c <= 'z';
}

// Letters, an apostrophe among them at most ("'n").
bool spellsLetters(std::string_view text)
{
    const auto letter = [](char c) { return isCapital(c) || isSmall(c); };
    return std::ranges::any_of(text, letter) &&
           std::ranges::all_of(text, [&](char c) { return letter(c) || c == '\''; });
}

// A cased letter folds to letters in its case, or to "?" when it has no plain form.
bool foldsAsLetters(char32_t c)
{
    const std::string_view folded = transformer::foldCharacter(c);
    return folded == "?" || spellsLetters(folded);
}

bool foldsAsCapital(char32_t c)
{
    const std::string_view folded = transformer::foldCharacter(c);
    return folded == "?" || (spellsLetters(folded) && isCapital(folded.front()));
}

bool foldsAsSmall(char32_t c)
{
    const std::string_view folded = transformer::foldCharacter(c);
    return folded == "?" || (spellsLetters(folded) && std::ranges::none_of(folded, isCapital));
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

TEST(FoldingTable, CasedLettersStayLettersInTheirCase)
{
    for (const char32_t c : kUpperCaseLetters)
        EXPECT_TRUE(foldsAsCapital(c)) << hex(c);
    for (const char32_t c : kTitleCaseLetters)
        EXPECT_TRUE(foldsAsCapital(c)) << hex(c);
    for (const char32_t c : kLowerCaseLetters)
        EXPECT_TRUE(foldsAsSmall(c)) << hex(c);
    for (const char32_t c : kSmallCapitalLetters)
        EXPECT_TRUE(foldsAsLetters(c)) << hex(c);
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
    {U'£', "GBP"},
    {U'µ', "u"},
    {U'€', "EUR"},
    // Invisible format characters vanish.
    {0x00AD, ""},
    {0x200B, ""},
    {0x200D, ""},
    {0x2060, ""},
    {0x202E, ""},
    {0xFEFF, ""},
    // Letters read from their names: drawn forms fold to their letter, small capitals stay
    // capitals, ligatures give their letters.
    {U'ꝛ', "r"},
    {U'ꜩ', "tz"},
    {U'Ꜩ', "TZ"},
    {U'ᴐ', "O"},
    {U'ᴀ', "A"},
    {U'ʀ', "R"},
    {U'ↄ', "c"},
    {U'Ↄ', "C"},
    {U'ⱶ', "h"},
    {U'ꟻ', "F"},
    {U'ₔ', "e"},
    {U'ɥ', "h"},
    {U'ɯ', "m"},
    {U'Ɯ', "M"},
    {U'ʌ', "v"},
    {U'Ʌ', "V"},
    {U'ɚ', "e"},
    {U'ʚ', "e"},
    {U'ʨ', "tc"},
    {U'ᴔ', "oe"},
    // A small letter whose transliteration is a capital takes it in small.
    {U'ɸ', "f"},
    // Esh and ezh spell their sound, as the ASCII phonetic alphabets do.
    {U'ʃ', "sh"},
    {U'ʆ', "sh"},
    {U'ʒ', "zh"},
    {U'ʓ', "zh"},
    {U'ʤ', "dzh"},
    {U'ʧ', "tsh"},
    {U'ɮ', "lzh"},
    {U'ʩ', "fng"},
    {U'Ʃ', "SH"},
    {U'Ʒ', "ZH"},
    // Small capitals in capitals, and the vend.
    {U'ᴕ', "OU"},
    {U'Ꝩ', "V"},
    {U'ꝩ', "v"},
    // Names that spell no letters, and letters that look like a sign.
    {U'Ɂ', "?"},
    {U'ʔ', "'"},
    {U'ʼ', "'"},
    {U'ǃ', "!"},
    {U'ʘ', "@"},
    {U'ŉ', "'n"},
    // Circled digits, dingbat ones included.
    {U'❶', "1"},
    {U'❿', "10"},
    {U'➀', "1"},
    {U'➓', "10"},
    {U'①', "1"},
    {U'⑴', "(1)"},
    // Ornamental and mirrored punctuation.
    {U'❨', "("},
    {U'❮', "<"},
    {U'❰', "<"},
    {U'❴', "{"},
    {U'❛', "'"},
    {U'⁏', ";"},
    {U'⅋', "&"},
    {U'﴾', "("},
    // Hand-written exceptions.
    {U'Ə', "E"},
    {U'ə', "e"},
    {0x2028, " "},
    {0x0085, " "},
    {U'℃', "degC"},
    {U'℉', "degF"},
    {U'⅍', "A/S"},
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

TEST(FoldingTable, LettersDigitsAndSignsWithoutADecompositionTakeTheirPlainForm)
{
    for (const FoldCase& c : kFoldCases)
        EXPECT_EQ(transformer::foldCharacter(c.character), c.expected) << hex(c.character);
}

// The layouts the kernels read are the table's own spellings.
TEST(FoldingTable, TwoByteSpellingsAreTheTables)
{
    for (char32_t c = 0; c < transformer::kTwoByteLimit; ++c) {
        const transformer::Spelling& spelling = transformer::kTwoByteSpellings[c];
        const transformer::FoldEntry& entry = transformer::foldEntry(c);
        ASSERT_EQ(std::string_view(spelling.text, spelling.length),
                  std::string_view(entry.text, entry.length))
            << hex(c);
        ASSERT_EQ(spelling.titleCases, entry.titleCases) << hex(c);
    }
}

TEST(FoldingTable, WindowFormsAreTheTablesShortSpellings)
{
    for (char32_t c = 0; c < transformer::kWindowTableLimit; ++c) {
        const transformer::FoldEntry& entry = transformer::foldEntry(c);
        const std::string_view text(entry.text, entry.length);
        const bool fits = text.size() <= (entry.titleCases ? 3u : 4u) &&
                          std::ranges::none_of(text, [](char b) { return b == 0; });
        const std::uint32_t form = transformer::kWindowForms[c];
        EXPECT_EQ((form & transformer::kTitleCaseForm) != 0, fits && entry.titleCases) << hex(c);
        std::string packed;
        for (std::uint32_t bytes = form & ~transformer::kTitleCaseForm; bytes != 0; bytes >>= 8)
            packed += static_cast<char>(bytes & 0xFF);
        EXPECT_EQ(packed, fits ? std::string(text) : std::string("\x80")) << hex(c);
    }
    EXPECT_EQ(transformer::kWindowForms[transformer::kWindowTableLimit],
              transformer::kNoWindowForm);
}
