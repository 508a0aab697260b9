/*
 * Converts between double and the 6-byte real format. Both directions treat the leading 1 of the
 * mantissa as implied: decoding adds it back, encoding drops it and stores just the 39 bits after
 * it. For example, -2.5 is -1.25 x 2^1, so byte 0 is 130, byte 5 is 0xA0 (fraction 0x20 plus the
 * sign) and the rest are 0.
 */
#include "charges/real48.h"

#include <cmath>

namespace rz {

namespace {

constexpr int EXPONENT_BIAS = 129;
constexpr int MAX_EXPONENT = 255;
constexpr int FRACTION_BITS = 39;
constexpr std::uint64_t FRACTION_LIMIT = std::uint64_t{1} << FRACTION_BITS;
constexpr std::uint8_t SIGN_BIT = 0x80;

}  // namespace

double decodeReal48(const Real48& bytes) {
    if (bytes[0] == 0) return 0.0;
    std::uint64_t fraction = bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
    // The fraction was scaled by 2^39, so the exponent gives up 39 along with the bias.
    const double magnitude = std::ldexp(static_cast<double>(FRACTION_LIMIT + fraction),
                                        bytes[0] - EXPONENT_BIAS - FRACTION_BITS);
    return (bytes[5] & SIGN_BIT) ? -magnitude : magnitude;
}

Real48 encodeReal48(double value) {
    if (std::isnan(value) || value == 0.0) return Real48{};
    int biased = MAX_EXPONENT;
    std::uint64_t fraction = FRACTION_LIMIT - 1;  // the largest magnitude, for overflow
    if (!std::isinf(value)) {
        int exponent = 0;
        const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= m < 1
        // nearbyint rounds to nearest, ties to even, in the default rounding mode.
        const auto rounded = static_cast<std::uint64_t>(
            std::nearbyint((2.0 * mantissa - 1.0) * static_cast<double>(FRACTION_LIMIT)));
        // frexp's mantissa was doubled into 1..2 above, so the exponent drops by one.
        exponent -= 1;
        if (rounded == FRACTION_LIMIT) ++exponent;  // rounded up to the next power of two
        const int candidate = exponent + EXPONENT_BIAS;
        // Exponent byte 0 is reserved for the value 0, so smaller magnitudes become zero.
        if (candidate < 1) return Real48{};
        if (candidate <= MAX_EXPONENT) {
            biased = candidate;
            fraction = rounded == FRACTION_LIMIT ? 0 : rounded;
        }
    }
    Real48 bytes{};
    bytes[0] = static_cast<std::uint8_t>(biased);
    for (int i = 1; i < REAL48_SIZE; ++i) {
        bytes[i] = static_cast<std::uint8_t>(fraction & 0xFF);
        fraction >>= 8;
    }
    // The fraction stays below 2^39, which leaves bit 7 of byte 5 free for the sign.
    if (std::signbit(value)) bytes[5] |= SIGN_BIT;
    return bytes;
}

}  // namespace rz
