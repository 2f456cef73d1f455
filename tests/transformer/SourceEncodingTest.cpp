/*
 * Checks how chooseCodePage picks an eight-bit code page for legacy input from a SourceEncoding
 * setting, the first bytes of the input and a system page, and whether that pick counts as
 * guessed. It then checks that texts written in a page decode back to their characters with
 * decodeToUtf8. It also checks that a file read through InputFile, decodeLines and a FoldingSink
 * folds to the expected ASCII. Expectations that need detection switch to the system page, or are
 * skipped, when hasCharsetDetector reports no detector.
 */
#include "transformer/SourceEncoding.h"

#include "tests/transformer/CodePageSamples.h"
#include "tests/transformer/FailingSink.h"
#include "tests/transformer/TestFiles.h"
#include "transformer/CharsetDetector.h"
#include "transformer/FoldingSink.h"
#include "transformer/LineDecoder.h"
#include "transformer/Utf8.h"
#include "transformer/io/InputFile.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

using namespace codepagesamples;
using transformer::EightBitCodePage;
using transformer::SourceEncoding;

namespace {

// Passed as the system page so that a fallback to it is told apart from the Windows-1250 samples.
constexpr auto kSystemPage = EightBitCodePage::Iso8859_15;

// The default setting, which the rows expect to give the system page even for Polish bytes, never
// guessed.
const SourceEncoding kSystem{};
const SourceEncoding kDetect{SourceEncoding::Mode::Detect};
const SourceEncoding kNamed1250{SourceEncoding::Mode::Named, EightBitCodePage::Windows1250};

// One row: the setting, the bytes the choice sees, and the page and guessed flag expected.
struct ChoiceCase
{
    const char* name;
    // A reference, which stays valid because every row binds one of the namespace-scope constants
    // above.
    const SourceEncoding& encoding;
    std::string firstBytes;
    EightBitCodePage page;
    bool guessed;
};

} // namespace

TEST(SourceEncoding, TheNamedOrSystemPageUnlessDetectionHasLinesToGuessFrom)
{
    const std::string polish = inPage(kPolishAndCzech, EightBitCodePage::Windows1250);
    // Detection does not guess when no line needs an eight-bit page: "plain\r\nżółw" is ASCII then
    // UTF-8 from the source literal. A leading byte-order mark also stops detection, leaving the
    // system page.
    const ChoiceCase cases[] = {
        {"system page", kSystem, polish, kSystemPage, false},
        {"named page", kNamed1250, "plain", EightBitCodePage::Windows1250, false},
        {"named page under a mark",
         kNamed1250,
         "\xEF\xBB\xBF" + polish,
         EightBitCodePage::Windows1250,
         false},
        {"detection without 8-bit lines", kDetect, "plain\r\nżółw", kSystemPage, false},
        {"a mark decides, not detection", kDetect, "\xEF\xBB\xBF" + polish, kSystemPage, false},
        {"UTF-16 is not detected", kDetect, "\xFF\xFE" + polish, kSystemPage, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const transformer::ChosenCodePage chosen =
            transformer::chooseCodePage(c.encoding, c.firstBytes, kSystemPage);
        EXPECT_EQ(chosen.page, c.page);
        EXPECT_EQ(chosen.guessed, c.guessed);
    }
}

TEST(SourceEncoding, DetectionOfEightBitLinesIsAGuessEvenWithoutAnAnswer)
{
    const std::string polish = inPage(kPolishAndCzech, EightBitCodePage::Windows1250);
    const transformer::ChosenCodePage chosen =
        transformer::chooseCodePage(kDetect, polish, kSystemPage);
    // Guessed is set once detection had eight-bit lines to look at, even when no detector is built
    // in and the system page comes back.
    EXPECT_TRUE(chosen.guessed);
    EXPECT_EQ(chosen.page,
              transformer::hasCharsetDetector() ? EightBitCodePage::Windows1250 : kSystemPage);
}

// Whole texts decode to what was written, with the page detected or named.
TEST(SourceEncoding, LegacyTextsDecodeRightDetectedAndNamed)
{
    // Each text is paired with a page that can spell it; the Russian text covers two different
    // pages.
    const std::pair<std::u32string_view, EightBitCodePage> cases[] = {
        {kPolishAndCzech, EightBitCodePage::Windows1250},
        {kPolish, EightBitCodePage::Iso8859_2},
        {kRussian, EightBitCodePage::Windows1251},
        {kRussian, EightBitCodePage::Koi8R},
    };
    for (const auto& [text, page] : cases) {
        // CR LF is appended to both the bytes and the expected text, so a line end must pass
        // through decoding unchanged.
        const std::string bytes = inPage(text, page) + "\r\n";
        std::string expected;
        for (const char32_t c : text)
            transformer::utf8::append(expected, c);
        expected += "\r\n";
        SCOPED_TRACE(expected + std::string(transformer::codePageName(page)));
        const SourceEncoding named{SourceEncoding::Mode::Named, page};
        // The named setting must decode right with or without a detector; here chooseCodePage is
        // given no system page.
        EXPECT_EQ(transformer::decodeToUtf8(bytes, transformer::chooseCodePage(named, bytes).page),
                  expected);
        if (transformer::hasCharsetDetector()) {
            EXPECT_EQ(
                transformer::decodeToUtf8(bytes, transformer::chooseCodePage(kDetect, bytes).page),
                expected);
        }
    }
}

// A Windows-1250 file read as a conversion reads it: its first block picks the page, then every
// line is decoded and folded with it.
TEST(SourceEncoding, AWindows1250FileFoldsRightWithItsPage)
{
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "windows-1250.txt";
    testfiles::writeFile(path,
                         inPage(kPolishAndCzech, EightBitCodePage::Windows1250) + "\r\n" +
                             inPage(kCzech, EightBitCodePage::Windows1250) + "\r\n");
    // Both settings read the same file; the detecting one is skipped without a detector.
    for (const SourceEncoding& encoding : {kNamed1250, kDetect}) {
        if (encoding.mode == SourceEncoding::Mode::Detect && !transformer::hasCharsetDetector())
            continue;
        transformer::InputFile input(testfiles::utf8Of(path).c_str());
        // Up to kCodePageSampleSize bytes from offset 0; resize trims to the count readAt returns,
        // so a short file gives a shorter sample.
        std::string first(transformer::kCodePageSampleSize, '\0');
        first.resize(input.readAt(first.data(), first.size(), 0));
        const EightBitCodePage page =
            transformer::chooseCodePage(encoding, first, kSystemPage).page;
        FailingSink out;
        {
            // The sink lives in its own scope, with a write block of 64, and has ended before
            // out.text is compared.
            transformer::FoldingSink sink(out, page, 64);
            transformer::decodeLines(input, sink);
        }
        // Both lines come out as plain ASCII with the accents dropped, and CR LF is kept.
        EXPECT_EQ(out.text,
                  "Lodz, Prilis zlutoucky kun\r\nPrilis zlutoucky kun upel dabelske ody.\r\n");
    }
    std::filesystem::remove(path);
}
