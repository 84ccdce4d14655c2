/*
 * Holds the speed arithmetic: half-to-even rounding, the calibration loop timed on the clock and
 * mapped to a band value, TimeTick as Timing_Adjust over wpm, the clamped speed commands and the
 * Morse unit. calibrate runs the loop once, stores the band value as both speed and Timing_Adjust,
 * then sets 13 wpm.
 */
#include "keyer/keyer_speed.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/clock.h"

namespace keybook {
namespace {

int16_t toSpeed(double value, int16_t fallback) {
    const double r = roundHalfEven(value);
    // A value outside int16_t gives the fallback instead of an overflowing cast.
    if (r > std::numeric_limits<int16_t>::max() || r < std::numeric_limits<int16_t>::min())
        return fallback;
    return static_cast<int16_t>(r);
}

int16_t withinBounds(double wpm) {
    return static_cast<int16_t>(std::clamp<double>(wpm, kMinWpm, kMaxWpm));
}

}  // namespace

double roundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction < 0.5) return below;
    if (fraction > 0.5) return below + 1;
    // An exact half keeps an even floor and raises an odd one: -2.5 has floor -3, which is odd, so
    // it gives -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

float timeCalibrationLoop(const Clock& clock) {
    const float t0 = static_cast<float>(clock.secondsSinceMidnight());
    // volatile keeps the compiler from removing the loop the bands were measured on.
    volatile int32_t i = 1;
    while (i <= 5'500'000) i = i + 1;
    const float t1 = static_cast<float>(clock.secondsSinceMidnight());
    return 100.0f * (t1 - t0);
}

int16_t speedForLoopTime(float e) {
    if (e <= 14) return 4500;
    if (e <= 17) return 4050;
    if (e < 20) return 3575;
    if (e < 24) return 3125;
    if (e < 28) return 2650;
    if (e < 31) return 2200;
    if (e < 35) return 1950;
    if (e < 38) return 1700;
    if (e < 42) return 1450;
    if (e < 46) return 1200;
    return 935;
}

int16_t timeTick(int32_t timingAdjust, int16_t swpm) {
    if (swpm == 0) return 0;
    return toSpeed(static_cast<double>(timingAdjust) / swpm, 0);
}

// At 13 wpm, 16.25 rounds to 16; at 45 wpm, 56.25 rounds to 56 and is clamped to 50.
int16_t increasedSpeed(int16_t swpm) { return withinBounds(roundHalfEven(swpm * 1.25)); }
int16_t decreasedSpeed(int16_t swpm) { return withinBounds(roundHalfEven(swpm * 0.75)); }
int16_t steppedSpeed(int16_t swpm, int step) { return withinBounds(double(swpm) + step); }

std::chrono::nanoseconds morseUnit(int16_t swpm, int16_t timeTick) {
    if (timeTick <= 0 || swpm <= 0) return std::chrono::nanoseconds{0};
    // TimeTick only gates the unit; 20 wpm gives 60,000,000 ns, which is 60 ms.
    return std::chrono::nanoseconds{1'200'000'000LL / swpm};
}

KeyerSpeed KeyerSpeed::calibrate(const Clock& clock) {
    KeyerSpeed s;
    s.speed = speedForLoopTime(timeCalibrationLoop(clock));
    s.Timing_Adjust = s.speed;
    s.set_speed(13);
    return s;
}

}  // namespace keybook
