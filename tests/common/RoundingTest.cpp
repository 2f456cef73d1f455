/*
 * Checks that common::roundHalfToEven sends exact halves to the even neighbour and other values to
 * the nearest whole number, whatever floating-point rounding mode is set.
 */
#include "common/Rounding.h"

#include <cfenv>
#include <gtest/gtest.h>

TEST(Rounding, HalvesGoToTheEvenNeighbourOthersToTheNearest)
{
    const struct
    {
        double value;
        double expected;
    } cases[] = {
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {3.5, 4.0},
        {-2.5, -2.0},
        {2.4, 2.0},
        {2.6, 3.0},
        {33.3, 33.0},
        {66.7, 67.0},
        {12.5, 12.0},
        {87.5, 88.0},
        {100.0, 100.0},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Example: 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes to 4,
        // and -2.5 goes to -2.
        EXPECT_EQ(common::roundHalfToEven(c.value), c.expected);
    }
}

TEST(Rounding, IgnoresTheFloatingPointRoundingMode)
{
    const int saved = std::fegetround();
    // Under FE_UPWARD, rounding that follows the current mode would turn 2.2 into 3 and 2.5 into
    // 3, so expecting 2.0 shows the function does not depend on it.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(common::roundHalfToEven(2.5), 2.0);
    EXPECT_EQ(common::roundHalfToEven(2.2), 2.0);
    // The mode is per thread and outlives the test, so it is restored for the tests that run after
    // it.
    std::fesetround(saved);
}
