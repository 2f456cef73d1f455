/*
 * Tests guessCodePage, which names the eight-bit page of byte text from its lines that are not
 * valid UTF-8 and gives std::nullopt when no such line exists. Samples from CodePageSamples are
 * written into each page by inPage, and the tests that need a guess are skipped without a charset
 * detector.
 */
#include "transformer/CodePageGuess.h"

#include "tests/transformer/CodePageSamples.h"
#include "transformer/CharsetDetector.h"
#include "transformer/CodePages.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace codepagesamples;
using transformer::EightBitCodePage;

namespace {

// Passed as the fallback page; no case expects it, so a guess that falls back shows up as a
// mismatch.
constexpr auto kUnknown = EightBitCodePage::Ibm437;

struct GuessCase
{
    std::u32string_view text;
    EightBitCodePage page;
};

// The same sample appears under several pages, so each page must be told from the others by its
// bytes alone.
const GuessCase kGuessCases[] = {
    {kFrench, EightBitCodePage::Windows1252},
    {kGerman, EightBitCodePage::Windows1252},
    {kSpanish, EightBitCodePage::Windows1252},
    {kPolish, EightBitCodePage::Windows1250},
    {kCzech, EightBitCodePage::Windows1250},
    {kPolishAndCzech, EightBitCodePage::Windows1250},
    {kPolish, EightBitCodePage::Iso8859_2},
    {kCzech, EightBitCodePage::Iso8859_2},
    {kPolishAndCzech, EightBitCodePage::Iso8859_2},
    {kRussian, EightBitCodePage::Windows1251},
    {kShortRussian, EightBitCodePage::Windows1251},
    {kRussian, EightBitCodePage::Koi8R},
    {kShortRussian, EightBitCodePage::Koi8R},
    {kRussian, EightBitCodePage::Iso8859_5},
    {kRussian, EightBitCodePage::Ibm866},
};

} // namespace

TEST(CodePageGuess, ASentenceOrTwoTellsItsPage)
{
    if (!transformer::hasCharsetDetector())
        GTEST_SKIP() << "built without a charset detector";
    for (const GuessCase& c : kGuessCases) {
        const std::string text = inPage(c.text, c.page);
        // Shows the page name and the sample's bytes when a case fails.
        SCOPED_TRACE(std::string(transformer::codePageName(c.page)) + ": " + text);
        EXPECT_EQ(transformer::guessCodePage(text, kUnknown), c.page);
    }
}

TEST(CodePageGuess, OnlyTheLinesThatAreNotUtf8Count)
{
    if (!transformer::hasCharsetDetector())
        GTEST_SKIP() << "built without a charset detector";
    // The Greek and Chinese lines are valid UTF-8 and so are left out; only the KOI8-R line in the
    // middle decides the guess.
    const std::string text =
        "Ελληνικά και 中文\r\n" + inPage(kRussian, EightBitCodePage::Koi8R) + "\nΚαλημέρα κόσμε\n";
    EXPECT_EQ(transformer::guessCodePage(text, kUnknown), EightBitCodePage::Koi8R);
}

TEST(CodePageGuess, NoPageWithoutALineThatNeedsOne)
{
    // No line here needs a page: empty, ASCII, valid UTF-8 across scripts, and UTF-8 cut off at
    // its end all give std::nullopt, even without a charset detector.
    const std::string cases[] = {
        "",
        "plain ASCII\r\nonly",
        "Łódź, Příliš žluťoučký kůň\nЗдравствуйте",
        // The sample ends in the middle of "ł".
        "Łódź \xC5",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(transformer::guessCodePage(text, kUnknown), std::nullopt);
    }
}
