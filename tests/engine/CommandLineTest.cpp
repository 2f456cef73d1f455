/*
 * Checks that engine::commandLineText puts the program and each argument in double quotes and
 * joins them with single blanks.
 */
#include "engine/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, QuotesEachPartAndJoinsThemWithOneBlank)
{
    EXPECT_EQ(engine::commandLineText(QStringLiteral("/t/my dir/DavadovuDiDuzid"),
                                      {QStringLiteral("/in put.txt"), QStringLiteral("/out.txt")}),
              QStringLiteral("\"/t/my dir/DavadovuDiDuzid\" \"/in put.txt\" \"/out.txt\""));
    // An empty argument becomes an empty pair of quotes, and backslashes are kept as they are.
    EXPECT_EQ(engine::commandLineText(QStringLiteral("C:\\Temp\\\\D.exe"), {QString()}),
              QStringLiteral("\"C:\\Temp\\\\D.exe\" \"\""));
}
