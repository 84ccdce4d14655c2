#pragma once
// The keying port on a POSIX serial device, through termios and the modem-control ioctls.
// Port n is /dev/ttyS{n-1}; KEYBOOK_PORT1 and KEYBOOK_PORT2 may name another device (a USB
// adapter such as /dev/ttyUSB0). Linux raises DTR and RTS when a tty is opened, which would
// key the transmitter with a steady carrier: both are released right after every open.

#include <string>

#include "platform/serial_line.h"

namespace keybook {

// The device behind port n.
std::string serialDevicePath(int port);

class PosixSerialLine : public SerialLine {
public:
    ~PosixSerialLine() override;
    bool open(int port) override;
    bool close() override;
    bool isOpen() const override { return fd_ >= 0; }
    void setDtr(bool asserted) override;

private:
    int fd_ = -1;
};

}  // namespace keybook
