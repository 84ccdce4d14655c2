#pragma once
// The computer's local clock, read by the UTC display, the score timers and the keyer's
// start-up calibration.

namespace keybook {

struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // With its fraction where the clock has one; the keyer's start-up calibration reads it.
    virtual double secondsSinceMidnight() const {
        const LocalTime t = now();
        return t.hour * 3600.0 + t.minute * 60.0 + t.second;
    }
    // What the computer's own time zone adds to the local time now to get UTC, in seconds:
    // 18000 five hours west of Greenwich, -3600 an hour east of it, 0 on a clock set to UTC.
    virtual int secondsToUtc() const = 0;
};

}  // namespace keybook
