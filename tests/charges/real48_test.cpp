/*
 * Checks the conversion between double and the six-byte Real48 in both directions. Known images
 * pin the byte layout, and the later tests cover rounding, round trips and values that Real48
 * cannot hold.
 */
#include "charges/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace rz {
namespace {

struct Image {
    double value;
    Real48 bytes;
};

// Byte 0 is the exponent, with 0x81 for 2^0. Bytes 1 to 5 hold 39 fraction bits, lowest byte
// first, and the top bit of byte 5 is the sign. 12.0 is 1.5 * 2^3, hence exponent 0x84 and 0x40
// for the half.
const Image IMAGES[] = {
    {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},   {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},  {12.0, {0x84, 0x00, 0x00, 0x00, 0x00, 0x40}},
    {100.0, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}}, {1000.0, {0x8A, 0x00, 0x00, 0x00, 0x00, 0x7A}},
    {0.121, {0x7D, 0x87, 0x16, 0xD9, 0xCE, 0x77}}, {0.0, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

TEST(Real48, EncodesTheKnownImages) {
    for (const Image& image : IMAGES)
        EXPECT_EQ(encodeReal48(image.value), image.bytes) << image.value;
}

TEST(Real48, DecodesTheKnownImagesExactly) {
    for (const Image& image : IMAGES) {
        const double decoded = decodeReal48(image.bytes);
        if (image.value == 0.121) {
            // 0.121 is not representable; the image is the nearest 39-bit fraction.
            EXPECT_NEAR(decoded, 0.121, std::ldexp(0.121, -39));
            // Bytes 5 down to 1 read as 0x77CED91687, and 0x7D - 0x81 gives the exponent -4.
            EXPECT_EQ(decoded, std::ldexp(1.0 + 0x77CED91687 / std::ldexp(1.0, 39), -4));
        } else {
            EXPECT_EQ(decoded, image.value);
        }
    }
}

TEST(Real48, ExponentZeroIsZeroWhateverTheOtherBytes) {
    EXPECT_EQ(decodeReal48({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);
}

TEST(Real48, RoundsTheFractionToNearest) {
    // A double has 52 fraction bits, 13 more than Real48, so it can hold these parts of a unit,
    // and the ties exactly.
    const double ulp = std::ldexp(1.0, -39);  // one unit of the fraction at exponent 0
    struct Case {
        double value;
        Real48 bytes;
    } cases[] = {
        {1.0 + 0.4 * ulp, {0x81, 0, 0, 0, 0, 0}},
        {1.0 + 0.6 * ulp, {0x81, 1, 0, 0, 0, 0}},
        {1.0 + 0.5 * ulp, {0x81, 0, 0, 0, 0, 0}},  // tie to the even fraction
        {1.0 + 1.5 * ulp, {0x81, 2, 0, 0, 0, 0}},
        {2.0 - 0.25 * ulp, {0x82, 0, 0, 0, 0, 0}},  // rounding carries into the exponent
        {-(1.0 + 0.6 * ulp), {0x81, 1, 0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeReal48(c.value), c.bytes) << c.value;
}

TEST(Real48, EveryImageSurvivesDecodeAndEncode) {
    // No image has exponent 0 here, since those with other bytes set decode to 0.0 and could not
    // come back.
    const Real48 images[] = {
        {0x01, 0x00, 0x00, 0x00, 0x00, 0x00},  // smallest
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // largest
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // most negative
        {0x90, 0x12, 0x34, 0x56, 0x78, 0x1A},
    };
    for (const Real48& image : images) EXPECT_EQ(encodeReal48(decodeReal48(image)), image);
}

TEST(Real48, OutOfRangeValuesSaturateOrVanish) {
    const Real48 largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    const Real48 zero{};
    EXPECT_EQ(encodeReal48(1e300), largest);
    EXPECT_EQ(encodeReal48(std::numeric_limits<double>::infinity()), largest);
    // 0xFF shows that the sign survives saturation.
    EXPECT_EQ(encodeReal48(-1e300)[5], 0xFF);
    EXPECT_EQ(encodeReal48(1e-300), zero);
    EXPECT_EQ(encodeReal48(-0.0), zero);
    EXPECT_EQ(encodeReal48(std::nan("")), zero);
}

}  // namespace
}  // namespace rz
