#pragma once
// Asks the operating system to run the calling thread ahead of ordinary work (SCHED_FIFO)
// and to wake it without timer slack, so the keying deadlines are met to microseconds.

#include "platform/thread_priority.h"

namespace keybook {

// False where the system refuses (no permission): the thread then carries on at normal
// priority, with the smallest timer slack it may ask for.
bool requestRealTimePriority();

// While it lives, asks the system to keep every processor out of the idle states that are
// slow to leave, so the timer that ends an element wakes the keying thread at once. A
// processor in such a state (and, in a virtual machine, a virtual processor the host has
// put aside) can take milliseconds to come back. Costs power, so it is held only while
// a message is keyed. Does nothing where the system does not allow it.
class ProcessorWakeRequest {
public:
    ProcessorWakeRequest();
    ~ProcessorWakeRequest();
    ProcessorWakeRequest(const ProcessorWakeRequest&) = delete;
    ProcessorWakeRequest& operator=(const ProcessorWakeRequest&) = delete;
    bool granted() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// The keying thread's requests as the system above takes them.
class OsThreadPriority final : public ThreadPriority {
public:
    bool requestRealTime() override { return requestRealTimePriority(); }
    std::unique_ptr<WakeHold> holdProcessorsAwake() override;
};

}  // namespace keybook
