#pragma once

namespace common {

// Rounds to the nearest whole number; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), whatever the floating-point rounding mode, as the progress values are read back.
double roundHalfToEven(double value);

} // namespace common
