#include "transformer/ConversionReport.h"

#include "transformer/CodePages.h"

#include <gtest/gtest.h>

namespace {

using transformer::ConversionReport;

// What the transformer writes is what a window reads back: the counts, their order and the page.
TEST(ConversionReport, ReadsBackWhatItWrote)
{
    ConversionReport written;
    for (const char32_t c : {U'\u2603', U'\u4E2D', U'\u4E2D', U'\U0001F600', U'\u4E2D'})
        written.characters.add(c, true);
    written.guessedPage = transformer::codePageByName("windows-1250");

    const ConversionReport read =
        transformer::readMachineReadableReport(transformer::machineReadableReport(written));

    EXPECT_EQ(read.characters.byFrequency(), written.characters.byFrequency());
    EXPECT_EQ(read.guessedPage, written.guessedPage);
    EXPECT_EQ(transformer::charactersSummary(read.characters, transformer::ScriptMode::Question),
              "5 characters had no plain form: \u4E2D (3), \u2603 (1), \U0001F600 (1)");
    EXPECT_EQ(transformer::charactersSummary(read.characters, transformer::ScriptMode::Keep),
              "5 characters had no plain form and were kept unchanged: \u4E2D (3), \u2603 (1), "
              "\U0001F600 (1)");
}

// A report cut short at its bound, or any line not of the report, adds nothing.
TEST(ConversionReport, LeavesOutLinesItWouldNotWrite)
{
    const ConversionReport read = transformer::readMachineReadableReport(
        "U+4E2D 6\nU+2603\nU+ 4\nU+2603 x\nguessed nowhere\nnoise\nU+2603 4");
    ASSERT_EQ(read.characters.byFrequency().size(), 1u);
    EXPECT_EQ(read.characters.byFrequency()[0], std::make_pair(char32_t(0x4E2D), std::uint64_t(6)));
    EXPECT_FALSE(read.guessedPage.has_value());
}

} // namespace
