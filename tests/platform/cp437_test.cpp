#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace rz {

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
    for (int code = 0; code < 256; ++code) {
        uint8_t back = 0;
        ASSERT_TRUE(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(code)), back)) << code;
        EXPECT_EQ(back, code);
    }
}

TEST(Cp437, GermanLiteralsAndFrameGlyphs) {
    EXPECT_EQ(cp437("Prüfsumme äöüÄÖÜß µ°²"),
              "Pr\x81" "fsumme \x84\x94\x81\x8E\x99\x9A\xE1 \xE6\xF8\xFD");
    EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB\xBA\xC8\xBC\xB5\xC6\x18\x19\x1A\x1B\x11"),
              "╔═╗║╚╝╡╞↑↓→←◄");
    EXPECT_EQ(cp437("✓"), "?");
}

// The euro takes the place of the one box piece no text uses, as in code page 858.
TEST(Cp437, TheEuroIsByteD5) {
    EXPECT_EQ(cp437("13.95 €"), "13.95 \xD5");
    EXPECT_EQ(cp437ToUtf8("\xD5 "), "€ ");
    EXPECT_EQ(cp437("╒"), "?");
}

}  // namespace rz
