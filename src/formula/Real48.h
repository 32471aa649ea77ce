#pragma once
// Formula values are kept between steps as 6-byte reals: 40 significant bits
// (39 stored, one implied) and a binary exponent from -128 to 126, so results
// match those of the files' original arithmetic.

#include <optional>

namespace vanto {

// The nearest 6-byte real (halves to even); magnitudes below the smallest
// such real become 0. nullopt when the value is not finite or too large.
std::optional<double> roundToReal48(long double value);

}  // namespace vanto
