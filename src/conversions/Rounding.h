#pragma once
// Rounding of exact fractions to the nearest whole number, a half going to
// the even neighbour, without the doubts of floating point at the halves.

#include <cstdint>

namespace vanto {

// numerator / denominator rounded; the denominator must be positive.
std::int64_t RoundHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace vanto
