/*
 * Emulates a keyer on a pseudo-terminal. A background thread reads host bytes and feeds them to
 * take, which tracks pending command arguments, host state, speed, echo and the text buffer. The
 * thread then moves one buffered character to keyed_ per perCharacter_. Status bytes go out when
 * busy or break-in changes. One mutex guards all state shared between that thread and the test's
 * accessors and paddle calls.
 */
#include "support/winkeyer_emulator.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace keybook::test {

WinKeyerEmulator::WinKeyerEmulator(std::chrono::milliseconds perCharacter)
    : perCharacter_(perCharacter) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    // On failure master_ is −1, ok() is false and no thread starts.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || !ptsname(master_)) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slavePath_ = ptsname(master_);
    termios t{};
    if (tcgetattr(master_, &t) == 0) {
        // Raw mode keeps the line discipline from echoing or translating bytes in either
        // direction.
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
    thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

WinKeyerEmulator::~WinKeyerEmulator() {
    // The thread must be joined before master_ is closed, since run reads it.
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    if (master_ >= 0) ::close(master_);
}

std::string WinKeyerEmulator::keyed() const {
    std::lock_guard lock(mutex_);
    return keyed_;
}
std::vector<std::uint8_t> WinKeyerEmulator::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}
int WinKeyerEmulator::speed() const {
    std::lock_guard lock(mutex_);
    return speed_;
}
bool WinKeyerEmulator::hostOpen() const {
    std::lock_guard lock(mutex_);
    return hostOpen_;
}
bool WinKeyerEmulator::paddleEcho() const {
    std::lock_guard lock(mutex_);
    return paddleEcho_;
}
int WinKeyerEmulator::clears() const {
    std::lock_guard lock(mutex_);
    return clears_;
}
std::size_t WinKeyerEmulator::buffered() const {
    std::lock_guard lock(mutex_);
    return buffer_.size();
}
void WinKeyerEmulator::mark() {
    std::lock_guard lock(mutex_);
    mark_ = std::chrono::steady_clock::now();
    firstText_ = {};
}
std::chrono::nanoseconds WinKeyerEmulator::firstTextAfterMark() const {
    std::lock_guard lock(mutex_);
    // Returns −1 ns when no text byte has arrived since the last mark.
    return firstText_ == std::chrono::steady_clock::time_point{} ? std::chrono::nanoseconds{-1}
                                                                  : firstText_ - mark_;
}

// With mutex_ held.
void WinKeyerEmulator::status() {
    // Base 0xC0, plus 0x02 for break-in and 0x04 for busy: busy alone gives 0xC4.
    const std::uint8_t byte = 0xC0 | (breakIn_ ? 0x02 : 0) | (busy_ ? 0x04 : 0);
    (void)!::write(master_, &byte, 1);
}

void WinKeyerEmulator::paddle(char c) {
    std::lock_guard lock(mutex_);
    breakIn_ = true;
    status();
    // Between the two status bytes, the character is echoed only when the host enabled paddle
    // echo.
    if (paddleEcho_) (void)!::write(master_, &c, 1);
    breakIn_ = false;
    status();
}

// With mutex_ held.
void WinKeyerEmulator::take(std::uint8_t byte) {
    received_.push_back(byte);
    // pendingCommand_ 0xFF means none. After 0x00, a following 0x02 opens the host and answers
    // kVersion, 0x03 closes it, and any other byte does nothing.
    if (pendingCommand_ == 0x00) {
        pendingCommand_ = 0xFF;
        if (byte == 0x02) {
            hostOpen_ = true;
            (void)!::write(master_, &kVersion, 1);
        } else if (byte == 0x03) {
            hostOpen_ = false;
        }
        return;
    }
    // One-argument commands: after 0x02 the byte is the speed; after 0x0E, bit 0x40 sets echo, so
    // 0x0E 0x40 turns it on.
    if (pendingCommand_ == 0x02 || pendingCommand_ == 0x0E) {
        if (pendingCommand_ == 0x02) speed_ = byte;
        else paddleEcho_ = (byte & 0x40) != 0;
        pendingCommand_ = 0xFF;
        return;
    }
    if (byte == 0x00 || byte == 0x02 || byte == 0x0E) {
        pendingCommand_ = byte;
    } else if (byte == 0x0A) {
        ++clears_;
        buffer_.clear();
        if (busy_) {
            busy_ = false;
            status();
        }
    } else if (byte >= 0x20 && byte < 0x80 && hostOpen_) {
        // Text counts only while the host is open; other bytes end up only in received_.
        if (firstText_ == std::chrono::steady_clock::time_point{})
            firstText_ = std::chrono::steady_clock::now();
        buffer_.push_back(static_cast<char>(byte));
        if (!busy_) {
            busy_ = true;
            status();
        }
    }
}

void WinKeyerEmulator::run(std::stop_token stop) {
    auto nextCharacter = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
        pollfd p{master_, POLLIN, 0};
        // The 1 ms poll sets the pacing granularity. The lock is taken only after the wait, so
        // accessors never block on it.
        const int ready = poll(&p, 1, 1);
        std::unique_lock lock(mutex_);
        if (ready > 0 && (p.revents & POLLIN)) {
            std::uint8_t bytes[256];
            const ssize_t n = ::read(master_, bytes, sizeof bytes);
            for (ssize_t i = 0; i < n; ++i) take(bytes[i]);
        }
        const auto now = std::chrono::steady_clock::now();
        if (buffer_.empty()) {
            // While the buffer is empty the deadline keeps moving, so the first character is keyed
            // about one interval after it arrives. At 5 ms, "TU" keys T at about 5 ms and U at
            // about 10 ms.
            nextCharacter = now + perCharacter_;
        } else if (now >= nextCharacter) {
            keyed_.push_back(buffer_.front());
            buffer_.erase(buffer_.begin());
            nextCharacter = now + perCharacter_;
            if (buffer_.empty()) {
                // Busy drops only once the last buffered character is keyed.
                busy_ = false;
                status();
            }
        }
    }
}

}  // namespace keybook::test
