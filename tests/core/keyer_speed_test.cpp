/*
 * Tests the speed arithmetic of the keyer. This covers rounding halves to even, the menu's quarter
 * steps, the speed keys' steps of two, and the tick count from a timing constant and a speed. It
 * also covers the Morse unit from speed and ticks, and how a calibration loop time picks the
 * timing constant. The last test runs calibration on a clock that never moves and checks every
 * start-up field it sets.
 */
#include <gtest/gtest.h>

#include "keyer/keyer_speed.h"
#include "support/fakes.h"

namespace keybook::test {
namespace {

using std::chrono::nanoseconds;

TEST(KeyerSpeed, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<double, double> cases[] = {{2.5, 2},  {7.5, 8},   {4.5, 4},  {1.5, 2},
                                               {16.25, 16}, {9.75, 10}, {2.49, 2}, {3.51, 4},
                                               {346.15, 346}, {0.5, 0}};
    // Only exact halves go to the even neighbour (2.5 to 2, 0.5 to 0); 2.49 and 3.51 round as
    // usual.
    for (auto [x, rounded] : cases) EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

struct StepCase {
    int16_t from, up, down;
};

class SpeedSteps : public testing::TestWithParam<StepCase> {};

TEST_P(SpeedSteps, ChangeByAQuarterRounded) {
    // Up is the speed times 1.25 and down is times 0.75, rounded half to even and kept within 5 to
    // 50. For 13, 16.25 gives 16 and 9.75 gives 10; for 45, 56.25 is held at 50.
    EXPECT_EQ(increasedSpeed(GetParam().from), GetParam().up) << GetParam().from;
    EXPECT_EQ(decreasedSpeed(GetParam().from), GetParam().down) << GetParam().from;
}

// Within 5 to 50 wpm.
INSTANTIATE_TEST_SUITE_P(Menu, SpeedSteps,
                         testing::Values(StepCase{13, 16, 10}, StepCase{10, 12, 8},  // 12.5, 7.5
                                         StepCase{14, 18, 10},                       // 10.5
                                         StepCase{6, 8, 5},                          // 4.5
                                         StepCase{5, 6, 5}, StepCase{25, 31, 19},
                                         StepCase{40, 50, 30}, StepCase{45, 50, 34},
                                         StepCase{50, 50, 38}));

TEST(KeyerSpeed, SpeedKeysStepTwoWithinFiveToFifty) {
    struct Case {
        int16_t from;
        int step;
        int16_t to;
    };
    const Case cases[] = {{13, 2, 15}, {13, -2, 11}, {49, 2, 50}, {50, 2, 50},
                          {6, -2, 5},  {5, -2, 5},   {48, 2, 50}, {7, -2, 5}};
    // A step that would pass a limit stops at it: 49 + 2 gives 50 and 7 − 2 gives 5.
    for (const Case& c : cases) EXPECT_EQ(steppedSpeed(c.from, c.step), c.to) << c.from << c.step;
}

TEST(KeyerSpeed, TimeTickIsTimingAdjustPerWordPerMinute) {
    // The ticks are the timing constant divided by the words per minute and rounded: 4500 / 13 =
    // 346.15 gives 346.
    EXPECT_EQ(timeTick(4500, 13), 346);
    EXPECT_EQ(timeTick(4500, 25), 180);
    EXPECT_EQ(timeTick(935, 1869), 1);
    EXPECT_EQ(timeTick(935, 1870), 0);  // 0.5 goes to the even 0
    EXPECT_EQ(timeTick(935, 4000), 0);
}

TEST(KeyerSpeed, TheUnitIsTheParisUnitOrNothingWithoutTicks) {
    // The unit is 1.2 seconds divided by the words per minute: 1.2 s / 13 is 92,307,692 ns and 1.2
    // s / 25 is 48 ms. Zero ticks give a zero unit.
    EXPECT_EQ(morseUnit(13, 346), nanoseconds{92'307'692});
    EXPECT_EQ(morseUnit(25, 180), nanoseconds{48'000'000});
    EXPECT_EQ(morseUnit(4000, 0), nanoseconds{0});
}

TEST(KeyerSpeed, CalibrationBands) {
    const std::pair<float, int16_t> cases[] = {
        {-8'639'000.0f, 4500},  // the clock passed midnight
        {0, 4500},     {14, 4500},   {14.5f, 4050}, {17, 4050},   {17.5f, 3575},
        {20, 3125},    {24, 2650},   {28, 2200},    {31, 1950},   {35, 1700},
        {38, 1450},    {42, 1200},   {45.9f, 1200}, {46, 935},    {400, 935}};
    // 14 still falls in the fastest band and 14.5 does not. 46 and everything above it get 935,
    // and a negative time is treated like a loop of no length.
    for (auto [e, speed] : cases) EXPECT_EQ(speedForLoopTime(e), speed) << e;
}

TEST(KeyerSpeed, CalibrationSetsTheStartUpVariables) {
    FakeClock clock;  // standing still: the loop seems to take no time at all
    const KeyerSpeed s = KeyerSpeed::calibrate(clock);
    EXPECT_EQ(s.speed, 4500);
    // With no time passing, the speed and timing constant are both 4500, and the ticks at 13 wpm
    // come out as timeTick(4500, 13) = 346.
    EXPECT_EQ(s.Timing_Adjust, 4500);
    EXPECT_EQ(s.swpm, 13);
    EXPECT_EQ(s.TimeTick, 346);
    EXPECT_EQ(s.unit(), nanoseconds{92'307'692});
}

}  // namespace
}  // namespace keybook::test
