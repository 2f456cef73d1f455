/*
 * Tests FoldOptions, the language and script settings that change how foldText spells text in
 * plain form. A table gives the input and expected output for each option. Further tests show that
 * the language applies to eight-bit input too, that long ASCII runs pass whole, that OptionSpeller
 * for a language with no rules of its own matches the folding table at every code point, and how
 * language codes map to languages.
 */
#include "transformer/FoldOptions.h"

#include "transformer/Folding.h"

#include <gtest/gtest.h>
#include <string>

using transformer::EightBitCodePage;
using transformer::FoldOptions;
using transformer::Language;
using transformer::ScriptMode;

namespace {

// Folds UTF-8, with Windows-1252 as the page for any line that is not UTF-8.
std::string fold(std::string_view utf8, const FoldOptions& options)
{
    return transformer::foldText(utf8, EightBitCodePage::Windows1252, options);
}

struct OptionCase
{
    const char* name;
    // Default FoldOptions means no language and a question mark for each character of another
    // script, as the case with empty braces shows.
    FoldOptions options;
    const char* input;
    const char* expected;
};

// Each expected output ends in CR LF, which foldText adds after the last line; a capital spelled
// with two letters is in title case before a small letter and in capitals otherwise, as Äpfel,
// ÄPFEL and the lone Ä show.
const OptionCase kCases[] = {
    {"German umlauts, capitals in title case or in capitals",
     {Language::German},
     "Äpfel ÄPFEL Ä Öl Über süß groß",
     "Aepfel AEPFEL AE Oel Ueber suess gross\r\n"},
    {"Danish and Norwegian å and ø",
     {Language::DanishNorwegian},
     "Århus ÅRHUS Å Søren blåbærgrød",
     "Aarhus AARHUS AA Soeren blaabaergroed\r\n"},
    {"Swedish keeps the table's spelling",
     {Language::Swedish},
     "Åsa Märta Örjan",
     "Asa Marta Orjan\r\n"},
    {"Icelandic thorn and eth",
     {Language::Icelandic},
     "Þórunn Ægir Guðrún",
     "Thorunn Aegir Gudrun\r\n"},
    {"Turkish dotless and dotted i", {Language::Turkish}, "Işık İstanbul", "Isik Istanbul\r\n"},
    {"Dutch ij", {Language::Dutch}, "ĳs Ĳsselmeer", "ijs IJsselmeer\r\n"},
    {"other scripts are a question mark by default", {}, "Ψ中", "??\r\n"},
    {"Greek transliterated",
     {Language::None, ScriptMode::Transliterate},
     "Ελληνικά Ψυχή",
     "Ellenika Psyche\r\n"},
    {"Cyrillic transliterated",
     {Language::None, ScriptMode::Transliterate},
     "Жужжа щука ЖУК",
     "Zhuzhzha shchuka ZHUK\r\n"},
    {"Han transliterated as pinyin",
     {Language::None, ScriptMode::Transliterate},
     "中文字",
     "zhongwenzi\r\n"},
    {"Hangul transliterated",
     {Language::None, ScriptMode::Transliterate},
     "한국어",
     "hangugeo\r\n"},
    {"keep leaves other scripts and folds Latin",
     {Language::None, ScriptMode::Keep},
     "中文字café",
     "中文字cafe\r\n"},
    {"keep leaves a non-Latin letter's combining mark",
     {Language::None, ScriptMode::Keep},
     "\xD0\xB8\xCC\x86 e\xCC\x81",
     "\xD0\xB8\xCC\x86 e\r\n"},
    {"keep drops a mark that starts a line: it belongs to no kept letter",
     {Language::None, ScriptMode::Keep},
     "中\n\xCC\x81x",
     "中\r\nx\r\n"},
    {"keep leaves what has no plain form",
     {Language::None, ScriptMode::Keep},
     "☃ “x”",
     "☃ \"x\"\r\n"},
    {"a language and kept scripts together",
     {Language::German, ScriptMode::Keep},
     "Müller 中",
     "Mueller 中\r\n"},
};

} // namespace

TEST(FoldOptions, EachOptionSpellsItsCases)
{
    for (const OptionCase& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fold(c.input, c.options), c.expected);
    }
}

TEST(FoldOptions, EightBitTextTakesTheLanguageToo)
{
    // The input is Windows-1252 bytes, not valid UTF-8, yet the German spelling still applies: the
    // lone high byte becomes Ae.
    EXPECT_EQ(transformer::foldText(
                  "\xC4pfel \xC4PFEL", EightBitCodePage::Windows1252, {Language::German}),
              "Aepfel AEPFEL\r\n");
}

// ASCII, spelled as itself under every option, is copied in runs, here longer than a block.
TEST(FoldOptions, LongAsciiRunsPassWhole)
{
    // Each 600,000-byte run is longer than a block, so it crosses block boundaries and must still
    // arrive intact between the two umlauts.
    const std::string run(600'000, 'x');
    EXPECT_EQ(fold("Ä" + run + "Ä" + run, {Language::German, ScriptMode::Keep}),
              "Ae" + run + "Ae" + run + "\r\n");
}

// A language without rules of its own spells every character as the folding table does.
TEST(FoldOptions, ALanguageWithoutRulesIsTheTableItself)
{
    transformer::OptionSpeller speller({Language::Swedish});
    // Runs through every code point up to kLastCodePoint; ASSERT stops at the first mismatch and
    // prints that code point in hex.
    for (char32_t c = 0; c <= transformer::kLastCodePoint; ++c) {
        const transformer::FoldEntry spelled = speller.spell(c);
        const std::string_view expected = transformer::foldCharacter(c);
        ASSERT_EQ(std::string_view(spelled.text, spelled.length), expected)
            << std::hex << static_cast<unsigned>(c);
        // Title-case behaviour must match the table too, not only the spelling.
        ASSERT_EQ(spelled.titleCases, transformer::foldEntry(c).titleCases)
            << std::hex << static_cast<unsigned>(c);
    }
}

TEST(FoldOptions, LanguagesByCode)
{
    EXPECT_EQ(transformer::languageByCode("none"), Language::None);
    EXPECT_EQ(transformer::languageByCode("de"), Language::German);
    // The Danish code and all the Norwegian codes name one language.
    for (const char* code : {"da", "nb", "nn", "no"})
        EXPECT_EQ(transformer::languageByCode(code), Language::DanishNorwegian) << code;
    EXPECT_EQ(transformer::languageByCode("tr"), Language::Turkish);
    // Unknown and empty codes give no language rather than None.
    EXPECT_EQ(transformer::languageByCode("xx"), std::nullopt);
    EXPECT_EQ(transformer::languageByCode(""), std::nullopt);
}
