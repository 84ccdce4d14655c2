#pragma once
// A process of its own beside the program that holds the keying port and releases DTR and
// RTS the moment the program is gone, however it ended: SIGKILL, a crash no handler can run
// in, the out-of-memory killer. The program's own handlers (keying_guard.h) cannot run then,
// and closing the port does not lower the lines while another program holds it open.
//
// It learns of the end through a socket: the kernel closes the program's end when the program
// dies, and the watchdog reads end of file. A parent-death signal was not used: it comes when
// the thread that forked ends, not the program.

#include <sys/types.h>

namespace keybook {

class LineWatchdog {
public:
    // Forks the watchdog holding the keying port's descriptor `fd` (the same open port, so
    // the port's lock stays held while it lives). Where the fork fails there is no watchdog
    // and watching() is false; keying goes on without it.
    explicit LineWatchdog(int fd);
    // Stands the watchdog down without it touching the line, and waits for it to end, so a
    // port reopened at once is never released by the watchdog of the one before.
    ~LineWatchdog();
    LineWatchdog(const LineWatchdog&) = delete;
    LineWatchdog& operator=(const LineWatchdog&) = delete;

    bool watching() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int standDown_ = -1;  // the program's end of the socket pair
};

}  // namespace keybook
