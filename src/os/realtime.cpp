#include "os/realtime.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace keybook {

bool requestRealTimePriority() {
    // 1 ns instead of the default 50 us by which the kernel may defer a wake-up.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param param{};
    // Below the kernel's own interrupt threads (50), above every ordinary process.
    param.sched_priority = 40;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
}

ProcessorWakeRequest::ProcessorWakeRequest() {
    // The kernel's CPU latency request: it holds while the file stays open.
    fd_ = ::open("/dev/cpu_dma_latency", O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    const std::int32_t microseconds = 0;
    if (::write(fd_, &microseconds, sizeof microseconds) != sizeof microseconds) {
        ::close(fd_);
        fd_ = -1;
    }
}

ProcessorWakeRequest::~ProcessorWakeRequest() {
    if (fd_ >= 0) ::close(fd_);
}

namespace {
class ProcessorWakeHold final : public ThreadPriority::WakeHold {
public:
    bool granted() const override { return request_.granted(); }

private:
    ProcessorWakeRequest request_;
};
}  // namespace

std::unique_ptr<ThreadPriority::WakeHold> OsThreadPriority::holdProcessorsAwake() {
    return std::make_unique<ProcessorWakeHold>();
}

}  // namespace keybook
