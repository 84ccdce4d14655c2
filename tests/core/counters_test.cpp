/*
 * Checks countContact, which raises one cell of the Counters grid (band columns, mode rows)
 * together with that band's and that mode's totals, and setTotal, which is run after it and must
 * report success before the grand total ttot is read. Also checks the signPlace number form.
 */
#include "score/counters.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

struct CountCase {
    const char* band;
    const char* mode;
    int column;  // -1: counted nowhere
    int row;
};

class CountContact : public testing::TestWithParam<CountCase> {};

TEST_P(CountContact, RaisesItsCellBandAndModeTotals) {
    const CountCase& k = GetParam();
    Counters c;
    // A return of 0 means no counter was held back; the full-cell test below gets 1.
    EXPECT_EQ(countContact(c, k.band, k.mode), 0);
    ASSERT_TRUE(setTotal(c));
    // An unknown band, a mode in small letters or a mode such as SSB leaves every counter at zero,
    // compared against a default Counters.
    if (k.column < 0) {
        EXPECT_EQ(c, Counters{});
        return;
    }
    EXPECT_EQ(c.cell[k.column][k.row], 1);
    EXPECT_EQ(c.bandTotal[k.column], 1);
    EXPECT_EQ(c.modeTotal[k.row], 1);
    EXPECT_EQ(c.ttot, 1);
}

// Trailing blanks do not matter: "20 " and "20" both land in column 3. "UV" and "2" share column
// 7.
INSTANTIATE_TEST_SUITE_P(
    Table, CountContact,
    testing::Values(CountCase{"20 ", "CW ", 3, 0}, CountCase{"20", "PHN", 3, 1},
                    CountCase{"160", "DIG", 0, 2}, CountCase{"6", "CW", 6, 0},
                    CountCase{"UV ", "DIG", 7, 2}, CountCase{"2", "PHN", 7, 1},
                    CountCase{"10 ", "DIG", 5, 2}, CountCase{"", "PHN", -1, 0},
                    CountCase{"17 ", "CW ", -1, 0}, CountCase{"20 ", "cw ", -1, 0},
                    CountCase{"20 ", "SSB", -1, 0}));

TEST(Counters, FullCounterStaysAndTheOtherIncrementsHappen) {
    Counters c;
    // 32767 is the largest signed 16-bit value, so this cell stays put while the band total still
    // rises to 1 and ctot() reports 1.
    c.cell[3][0] = 32767;
    EXPECT_EQ(countContact(c, "20", "CW"), 1);
    EXPECT_EQ(c.cell[3][0], 32767);
    EXPECT_EQ(c.bandTotal[3], 1);
    EXPECT_EQ(c.ctot(), 1);
}

// A zero or positive number gets a leading blank and a negative one its minus sign: 12 gives "
// 12", -3 gives "-3".
TEST(Counters, SignPlaceForm) {
    EXPECT_EQ(signPlace(0), " 0");
    EXPECT_EQ(signPlace(12), " 12");
    EXPECT_EQ(signPlace(-3), "-3");
}

}  // namespace
}  // namespace keybook
