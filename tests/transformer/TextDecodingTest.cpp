#include "TextDecoding.h"

#include <gtest/gtest.h>

TEST(TextDecoding, DropsUtf8ByteOrderMark)
{
    EXPECT_EQ(transformer::decodeToUtf8("\xEF\xBB\xBF"
                                        "abc"),
              "abc");
}
