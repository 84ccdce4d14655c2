#pragma once
// The keyer's speed arithmetic: the start-up calibration's bands, the speed commands with
// their rounding, TimeTick, and the Morse unit the keying thread times by the clock.
//
// The calibration used to time a counting loop and busy-wait TimeTick blocks of it per unit;
// on any current processor that gives units of about a millisecond. It still runs and sets
// its variables, but the unit is now the PARIS unit, 1.2 s / wpm, measured by the clock.

#include <chrono>
#include <cstdint>

namespace keybook {

class Clock;

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 7.5 -> 8).
double roundHalfEven(double x);

// The calibration loop's duration in hundredths of a second, timed on the clock's
// seconds since midnight (so a reading across midnight gives a negative value).
float timeCalibrationLoop(const Clock&);
// The calibration result for a loop duration e (hundredths of a second).
int16_t speedForLoopTime(float e);

// Delay blocks per unit at a speed: Timing_Adjust / swpm rounded half to even.
int16_t timeTick(int32_t timingAdjust, int16_t swpm);

// The speeds the operator can choose: below 5 wpm no one copies a call, above 50 few key.
inline constexpr int16_t kMinWpm = 5;
inline constexpr int16_t kMaxWpm = 50;
inline constexpr int kSpeedKeyStep = 2;  // PgUp and PgDn

// The "+ 25%" and "-  25%" commands, rounded half to even and kept within the bounds.
int16_t increasedSpeed(int16_t swpm);
int16_t decreasedSpeed(int16_t swpm);
// PgUp and PgDn: `step` wpm more or less, kept within the bounds.
int16_t steppedSpeed(int16_t swpm, int step);

// The Morse unit: 1.2 s / wpm, or no delay at all while TimeTick is 0.
std::chrono::nanoseconds morseUnit(int16_t swpm, int16_t timeTick);

// The window's keyer variables after start-up's calibration step.
struct KeyerSpeed {
    int16_t speed = 0;
    int32_t Timing_Adjust = 0;
    int16_t swpm = 0;
    int16_t TimeTick = 0;

    static KeyerSpeed calibrate(const Clock&);
    void set_speed(int16_t wpm) {
        swpm = wpm;
        TimeTick = timeTick(Timing_Adjust, swpm);
    }
    std::chrono::nanoseconds unit() const { return morseUnit(swpm, TimeTick); }
};

}  // namespace keybook
