#include "os/posix_serial_line.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "os/line_watchdog.h"

namespace keybook {
namespace {

// The descriptor of the open keying port, for releaseOpenKeyingLine. One keying port is
// open at a time in the program.
std::atomic<int> openKeyingFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void releaseDtrAndRts(int fd) {
    int bits = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &bits);
}

// Raw, no parity, 8 data bits, 1 stop bit; no handshake, no modem-status waits; and speed
// B0, kept while the port is open and left behind when it closes. The kernel raises DTR and
// RTS on every open of a tty whose speed is not B0, and again when a speed replaces B0: at
// 9600 baud, each SetPort put a fraction of a millisecond of carrier on the air before the
// program could lower the lines. Nothing is sent or received, so the speed means nothing
// to a keying line, and the modem-control switches work the same at B0.
bool setLineSettings(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    cfsetispeed(&t, B0);
    cfsetospeed(&t, B0);
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSTOPB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD | HUPCL;
    return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace

std::string serialDevicePath(int port) {
    const std::string variable = "KEYBOOK_PORT" + std::to_string(port);
    if (const char* device = std::getenv(variable.c_str()); device && *device) return device;
    return "/dev/ttyS" + std::to_string(port - 1);
}

void releaseOpenKeyingLine() noexcept {
    const int fd = openKeyingFd.load();
    if (fd >= 0) releaseDtrAndRts(fd);
}

PosixSerialLine::PosixSerialLine() = default;

PosixSerialLine::~PosixSerialLine() { close(); }

int PosixSerialLine::watchdogPid() const { return watchdog_ ? watchdog_->pid() : 0; }

bool PosixSerialLine::open(int port) {
    // The lock below would refuse a second descriptor of the port this one holds.
    if (port == port_) close();
    const std::string path = serialDevicePath(port);
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    releaseDtrAndRts(fd);
    // Another program keying the same port would garble both; most honour this lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !setLineSettings(fd)) {
        ::close(fd);
        return false;
    }
    // A driver may raise the lines on any change of settings.
    releaseDtrAndRts(fd);
    auto watchdog = std::make_unique<LineWatchdog>(fd);
    close();
    fd_ = fd;
    port_ = port;
    if (watchdog->watching()) watchdog_ = std::move(watchdog);
    openKeyingFd = fd;
    return true;
}

bool PosixSerialLine::close() {
    if (fd_ < 0) return false;
    releaseDtrAndRts(fd_);
    openKeyingFd = -1;
    watchdog_.reset();
    const int result = ::close(fd_);
    fd_ = -1;
    port_ = 0;
    return result == 0;
}

bool PosixSerialLine::setDtr(bool asserted) {
    if (fd_ < 0) return true;
    int bits = TIOCM_DTR;
    return ioctl(fd_, asserted ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

}  // namespace keybook
