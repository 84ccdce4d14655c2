#pragma once
// Asks the operating system to run the calling thread ahead of ordinary work (SCHED_FIFO)
// and to wake it without timer slack, so the keying deadlines are met to microseconds.

namespace keybook {

// False where the system refuses (no permission): the thread then carries on at normal
// priority, with the smallest timer slack it may ask for.
bool requestRealTimePriority();

}  // namespace keybook
