#include "charges/real48.h"

#include <cmath>

namespace rz {

namespace {

constexpr int EXPONENT_BIAS = 129;
constexpr int FRACTION_BITS = 39;
constexpr std::uint64_t FRACTION_LIMIT = std::uint64_t{1} << FRACTION_BITS;
constexpr std::uint8_t SIGN_BIT = 0x80;

}  // namespace

double decodeReal48(const Real48& bytes) {
    if (bytes[0] == 0) return 0.0;
    std::uint64_t fraction = bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
    const double magnitude = std::ldexp(static_cast<double>(FRACTION_LIMIT + fraction),
                                        bytes[0] - EXPONENT_BIAS - FRACTION_BITS);
    return (bytes[5] & SIGN_BIT) ? -magnitude : magnitude;
}

Real48 encodeReal48(double value) {
    Real48 bytes{};
    if (std::isnan(value) || value == 0.0) return bytes;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // magnitude = m * 2^exponent with 1 <= m < 2.
    int exponent = 0;
    const double m = std::frexp(magnitude, &exponent) * 2.0;
    exponent -= 1;
    // Scale the fraction to 39 bits; nearbyint rounds to nearest, ties to even.
    double scaled = std::nearbyint((m - 1.0) * static_cast<double>(FRACTION_LIMIT));
    std::uint64_t fraction = std::isinf(magnitude) ? FRACTION_LIMIT : static_cast<std::uint64_t>(scaled);
    if (fraction == FRACTION_LIMIT && !std::isinf(magnitude)) {
        fraction = 0;
        exponent += 1;
    }
    int biased = exponent + EXPONENT_BIAS;
    if (biased < 1) return Real48{};
    if (biased > 255 || std::isinf(magnitude)) {
        biased = 255;
        fraction = FRACTION_LIMIT - 1;
    }
    bytes[0] = static_cast<std::uint8_t>(biased);
    for (int i = 1; i <= 5; ++i) {
        bytes[i] = static_cast<std::uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    if (negative) bytes[5] |= SIGN_BIT;
    return bytes;
}

}  // namespace rz
