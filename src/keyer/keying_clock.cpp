#include "keyer/keying_clock.h"

#include <condition_variable>
#include <mutex>

namespace keybook {

namespace {
// How long before a deadline the sleep ends and the thread watches the clock instead: a
// wake-up from sleep comes tens of microseconds late, and by a varying amount, so the
// last stretch is spent awake. Costs well under 1% of a core at 40 wpm.
constexpr auto kWatchAhead = std::chrono::microseconds{300};
}  // namespace

bool SteadyKeyingClock::sleepUntil(TimePoint deadline, std::stop_token stop) {
    // A condition variable rather than a plain sleep, so that closing the program never
    // waits for the rest of an element; its timed wait is an absolute one on the
    // monotonic clock.
    {
        std::mutex m;
        std::condition_variable_any wake;
        std::unique_lock lock(m);
        wake.wait_until(lock, stop, deadline - kWatchAhead, [] { return false; });
    }
    while (!stop.stop_requested() && std::chrono::steady_clock::now() < deadline) {
    }
    return !stop.stop_requested();
}

}  // namespace keybook
