#pragma once
// The clock the keying thread times its elements by: absolute deadlines on a monotonic
// clock, so that no error accumulates over a message. Tests use one whose sleep only
// moves its own time forward.

#include <chrono>
#include <stop_token>

namespace keybook {

class KeyingClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~KeyingClock() = default;
    virtual TimePoint now() const = 0;
    // Returns at the deadline, or early (false) once a stop is requested on the token.
    virtual bool sleepUntil(TimePoint deadline, std::stop_token) = 0;
};

class SteadyKeyingClock : public KeyingClock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool sleepUntil(TimePoint deadline, std::stop_token) override;
};

}  // namespace keybook
