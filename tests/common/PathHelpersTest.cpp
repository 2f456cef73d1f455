#include "common/PathHelpers.h"

#include <gtest/gtest.h>

TEST(PathHelpers, FileNameOfTakesTheLastPart)
{
    EXPECT_EQ(common::FileNameOf(QStringLiteral("C:\\a\\b.txt"), u'\\'), QStringLiteral("b.txt"));
}
