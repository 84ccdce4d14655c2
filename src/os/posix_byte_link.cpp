/*
 * Opens the device without blocking and refuses anything that is not a terminal or is already
 * locked, then applies the keyer's line settings. write loops over partial writes, waiting up to a
 * second at a time while the output is full. read waits up to the timeout for at most 256 bytes:
 * an empty vector means nothing yet, nullopt a port that failed or hung up. close swaps fd_ to -1,
 * so the descriptor is closed only once even if the reading thread is still looking at it.
 */
#include "os/posix_byte_link.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace keybook {

bool PosixByteLink::open() {
    close();
    const int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    termios t{};
    // flock keeps out programs that honour the lock; TIOCEXCL makes further opens of the tty fail
    // for anyone but root.
    if (!isatty(fd) || flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0 ||
        tcgetattr(fd, &t) != 0) {
        ::close(fd);
        return false;
    }
    cfmakeraw(&t);
    cfsetispeed(&t, B1200);
    cfsetospeed(&t, B1200);
    // Parity, size and hardware flow control are cleared before 8 bits and 2 stop bits are set;
    // CLOCAL ignores the modem-status lines.
    t.c_cflag &= ~static_cast<tcflag_t>(PARENB | CSIZE | CRTSCTS);
    t.c_cflag |= CS8 | CSTOPB | CLOCAL | CREAD;
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        ::close(fd);
        return false;
    }
    // Discards bytes left in the driver's buffers from before the open.
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    return true;
}

void PosixByteLink::close() {
    const int fd = fd_.exchange(-1);
    if (fd >= 0) ::close(fd);
}

bool PosixByteLink::write(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p{fd_, POLLOUT, 0};
            // A full second with no room, or a poll error, fails the write; bytes already written
            // stay sent.
            if (poll(&p, 1, 1000) <= 0) return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return fd_ >= 0;
}

std::optional<std::vector<std::uint8_t>> PosixByteLink::read(std::chrono::milliseconds timeout) {
    const int fd = fd_;
    if (fd < 0) return std::nullopt;
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(timeout.count()));
    // An interrupted wait counts as a time-out, so the caller simply reads again.
    if (ready < 0) return errno == EINTR ? std::optional(std::vector<std::uint8_t>{}) : std::nullopt;
    if (ready == 0) return std::vector<std::uint8_t>{};
    if ((p.revents & (POLLERR | POLLNVAL)) != 0) return std::nullopt;
    std::vector<std::uint8_t> bytes(256);
    const ssize_t n = ::read(fd, bytes.data(), bytes.size());
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return std::vector<std::uint8_t>{};
    // Zero bytes after a ready poll means the device hung up.
    if (n <= 0) return std::nullopt;  // hung up
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

}  // namespace keybook
