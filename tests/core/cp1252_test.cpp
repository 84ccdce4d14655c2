/*
 * Checks the mapping between single Windows-1252 bytes and Unicode and the UTF-8 string
 * conversions built on it, with byte 0xD8 standing for the slashed zero used in calls.
 */
#include "logbook/cp1252.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

TEST(Cp1252, SlashedZeroIsByteD8) {
    EXPECT_EQ(cp1252ToUnicode(0xD8), U'\u00D8');
    EXPECT_EQ(unicodeToCp1252(U'\u00D8'), 0xD8);
    EXPECT_EQ(cp1252ToUtf8("W\xD8" "ABC"), "W\u00D8ABC");
    EXPECT_EQ(utf8ToCp1252("W\u00D8ABC"), "W\xD8" "ABC");
}

// All 256 bytes must come back unchanged, so even bytes the code page leaves unassigned need a
// Unicode value here.
TEST(Cp1252, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        auto back = unicodeToCp1252(cp1252ToUnicode(static_cast<unsigned char>(b)));
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, b);
    }
}

TEST(Cp1252, HighRangeUsesWindowsCharacters) {
    EXPECT_EQ(cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(unicodeToCp1252(U'\u2019'), 0x92);
    EXPECT_FALSE(unicodeToCp1252(U'\u4E2D').has_value());
    // A character with no byte in the code page becomes "?" in a converted string, while the
    // single-character form returns no value.
    EXPECT_EQ(utf8ToCp1252("\u4E2D"), "?");
}

TEST(Cp1252, UpperCase) {
    EXPECT_EQ(toUpperCp1252('w'), 'W');
    EXPECT_EQ(toUpperCp1252(0xF8), 0xD8);  // ø -> Ø
    EXPECT_EQ(toUpperCp1252(0xF7), 0xF7);  // division sign has no capital
    EXPECT_EQ(toUpperCp1252('1'), '1');
}

}  // namespace
}  // namespace keybook
