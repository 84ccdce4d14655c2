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
    for (auto [x, rounded] : cases) EXPECT_EQ(roundHalfEven(x), rounded) << x;
}

struct StepCase {
    int16_t from, up, down;
};

class SpeedSteps : public testing::TestWithParam<StepCase> {};

TEST_P(SpeedSteps, ChangeByAQuarterRounded) {
    EXPECT_EQ(increasedSpeed(GetParam().from), GetParam().up) << GetParam().from;
    EXPECT_EQ(decreasedSpeed(GetParam().from), GetParam().down) << GetParam().from;
}

INSTANTIATE_TEST_SUITE_P(Menu, SpeedSteps,
                         testing::Values(StepCase{13, 16, 10}, StepCase{2, 2, 2},  // 2.5, 1.5
                                         StepCase{3, 4, 2}, StepCase{6, 8, 4},     // 7.5, 4.5
                                         StepCase{25, 31, 19},
                                         // 37,500 does not fit in 16 bits: the speed stays
                                         StepCase{30000, 30000, 22500}));

TEST(KeyerSpeed, TimeTickIsTimingAdjustPerWordPerMinute) {
    EXPECT_EQ(timeTick(4500, 13), 346);
    EXPECT_EQ(timeTick(4500, 25), 180);
    EXPECT_EQ(timeTick(935, 1869), 1);
    EXPECT_EQ(timeTick(935, 1870), 0);  // 0.5 goes to the even 0
    EXPECT_EQ(timeTick(935, 4000), 0);
}

TEST(KeyerSpeed, TheUnitIsTheParisUnitOrNothingWithoutTicks) {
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
    for (auto [e, speed] : cases) EXPECT_EQ(speedForLoopTime(e), speed) << e;
}

TEST(KeyerSpeed, CalibrationSetsTheStartUpVariables) {
    FakeClock clock;  // standing still: the loop seems to take no time at all
    const KeyerSpeed s = KeyerSpeed::calibrate(clock);
    EXPECT_EQ(s.speed, 4500);
    EXPECT_EQ(s.Timing_Adjust, 4500);
    EXPECT_EQ(s.swpm, 13);
    EXPECT_EQ(s.TimeTick, 346);
    EXPECT_EQ(s.unit(), nanoseconds{92'307'692});
}

}  // namespace
}  // namespace keybook::test
