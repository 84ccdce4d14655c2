#include "keyer/keying_clock.h"

#include <condition_variable>
#include <mutex>

namespace keybook {

bool SteadyKeyingClock::sleepUntil(TimePoint deadline, std::stop_token stop) {
    // A condition variable rather than a plain sleep, so that closing the program never
    // waits for the rest of an element; its timed wait is an absolute one on the
    // monotonic clock.
    std::mutex m;
    std::condition_variable_any wake;
    std::unique_lock lock(m);
    wake.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace keybook
