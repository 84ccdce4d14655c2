#include "platform/os/realtime.h"

#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>

namespace keybook {

bool requestRealTimePriority() {
    // 1 ns instead of the default 50 us by which the kernel may defer a wake-up.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param param{};
    // Below the kernel's own interrupt threads (50), above every ordinary process.
    param.sched_priority = 40;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

}  // namespace keybook
