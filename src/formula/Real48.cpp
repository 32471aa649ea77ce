#include "formula/Real48.h"

#include <cmath>

namespace vanto {

std::optional<double> roundToReal48(long double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return 0.0;
    }
    int exponent = 0;
    long double fraction =
        std::frexp(value, &exponent);  // value = fraction * 2^exponent, 0.5 <= |fraction| < 1
    long double mantissa = std::nearbyint(std::ldexp(fraction, 40));
    if (std::fabs(mantissa) == std::ldexp(1.0L, 40)) {
        mantissa /= 2;
        ++exponent;
    }
    // The stored exponent byte is exponent + 128 and must lie in 1..255.
    if (exponent < -127) {
        return 0.0;
    }
    if (exponent > 127) {
        return std::nullopt;
    }
    return static_cast<double>(std::ldexp(mantissa, exponent - 40));
}

}  // namespace vanto
