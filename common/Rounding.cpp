/*
 * Exact halves are halved, rounded and doubled: 2.5 -> 1.25 -> 1 -> 2.
 */
#include "common/Rounding.h"

#include <cmath>

namespace common {

double roundHalfToEven(double value)
{
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

} // namespace common
