#pragma once
// The 6-byte floating-point format of all real values in files and of the money arithmetic:
// byte 0 the exponent biased by 129 (0 means the value 0), bytes 1..5 a 39-bit fraction with
// byte 1 lowest, bit 7 of byte 5 the sign.

#include <array>
#include <cstdint>

namespace rz {

constexpr int REAL48_SIZE = 6;

using Real48 = std::array<std::uint8_t, REAL48_SIZE>;

/// The exact value of a Real48 (every Real48 fits a double); exponent byte 0 gives 0.
double decodeReal48(const Real48& bytes);

/// The Real48 nearest to value: the fraction is rounded to 39 bits (ties to even). Values too
/// small for the format, zero and NaN give all zero bytes; values too large (and infinities)
/// give the largest Real48 of the same sign.
Real48 encodeReal48(double value);

}  // namespace rz
