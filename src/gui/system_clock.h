#pragma once
// The computer's local clock.

#include "platform/clock.h"

namespace keybook::qt {

class SystemClock : public Clock {
public:
    LocalTime now() const override;
    double secondsSinceMidnight() const override;
    int secondsToUtc() const override;
};

}  // namespace keybook::qt
