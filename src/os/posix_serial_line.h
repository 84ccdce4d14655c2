#pragma once
// The keying port on a POSIX serial device, through termios and the modem-control ioctls.
// Port n is /dev/ttyS{n-1}; KEYBOOK_PORT1 and KEYBOOK_PORT2 may name another device (a USB
// adapter such as /dev/ttyUSB0). Linux raises DTR and RTS when a tty is opened, which would
// key the transmitter with a steady carrier: both are released right after every open.

#include <memory>
#include <string>

#include "platform/serial_line.h"

namespace keybook {

// The device behind port n.
std::string serialDevicePath(int port);

// Releases DTR and RTS of the keying port that is open, if any. Async-signal-safe (one
// atomic load and one ioctl), so a signal handler or a crash path can call it first.
void releaseOpenKeyingLine() noexcept;

class LineWatchdog;

// While a port is open, a watchdog process (line_watchdog.h) holds it too and releases the
// lines should the program die in a way no handler of its own survives.
class PosixSerialLine : public SerialLine {
public:
    PosixSerialLine();
    ~PosixSerialLine() override;
    bool open(int port) override;
    bool close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool setDtr(bool asserted) override;

    // The watchdog process of the open port, 0 when there is none.
    int watchdogPid() const;

private:
    int fd_ = -1;
    int port_ = 0;
    std::unique_ptr<LineWatchdog> watchdog_;
};

}  // namespace keybook
