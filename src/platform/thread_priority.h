#pragma once
// What the keying thread asks of the operating system so that its deadlines are met to
// microseconds: to run ahead of ordinary work, and to keep the processors out of the idle
// states that are slow to leave while a message is keyed. Either may be refused (no
// permission); keying then carries on, only less exactly.

#include <memory>

namespace keybook {

class ThreadPriority {
public:
    virtual ~ThreadPriority() = default;

    // For the calling thread. False where the system refuses: the thread then carries on at
    // normal priority.
    virtual bool requestRealTime() = 0;

    // Keeps the processors awake while it lives; costs power, so it is held only while there
    // is something to key.
    class WakeHold {
    public:
        virtual ~WakeHold() = default;
        virtual bool granted() const = 0;
    };
    // Never null; ask granted() whether the system agreed.
    virtual std::unique_ptr<WakeHold> holdProcessorsAwake() = 0;
};

}  // namespace keybook
