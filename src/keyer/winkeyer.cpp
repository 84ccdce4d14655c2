/*
 * Drives a keyer over a byte link. Caller threads hand over text, speed and clear commands under
 * one mutex, while a background thread reads the keyer's replies, tracks busy and break-in state,
 * and passes paddle characters and the end of sending to callbacks. A message is tracked by two
 * flags: awaitingBusy_ is set when text is written and cleared by the first busy status, and busy_
 * then holds until a not-busy status. Any failed write or read goes through fail(), which closes
 * the link and wakes every waiter.
 */
#include "keyer/winkeyer.h"

#include <cmath>

namespace keybook {
namespace {
using namespace std::chrono_literals;
// One read, or one idle wait, lasts this long, so the thread notices a stop request or a newly
// opened port within about 20 ms.
constexpr auto kPoll = 20ms;
constexpr auto kVersionWait = 1s;
}  // namespace

WinKeyer::WinKeyer(ByteLink& link)
    : link_(link), thread_([this](std::stop_token stop) { run(stop); }) {}

WinKeyer::WinKeyer(std::unique_ptr<ByteLink> link)
    : ownedLink_(std::move(link)), link_(*ownedLink_),
      thread_([this](std::stop_token stop) { run(stop); }) {}

WinKeyer::~WinKeyer() {
    // The reader is stopped and joined before closePort, so closePort's writes and close never
    // overlap a read in progress.
    thread_.request_stop();
    if (thread_.joinable()) thread_.join();
    closePort();
}

bool WinKeyer::write(const winkeyer::Bytes& bytes) {
    return bytes.empty() || (link_.isOpen() && link_.write(bytes));
}

// State is reset and waiters are woken before the lock is dropped around onLineFailure_. A thread
// woken this way sees the port closed, and the callback can use this object without blocking on
// mutex_.
void WinKeyer::fail(std::unique_lock<std::mutex>& lock) {
    link_.close();
    portOpen_ = false;
    awaitingBusy_ = busy_ = false;
    changed_.notify_all();
    lock.unlock();
    if (onLineFailure_) onLineFailure_();
    lock.lock();
}

void WinKeyer::send(std::string_view text) {
    std::unique_lock lock(mutex_);
    stopsend_ = 0;
    winkeyer::Bytes bytes = winkeyer::text(text);
    // Text with no sendable character, or a closed port, writes nothing and leaves the busy state
    // as it was.
    if (bytes.empty() || !portOpen_) return;
    // A message behind one still being keyed is set off from it as words are.
    if (busy_ || awaitingBusy_) bytes.insert(bytes.begin(), ' ');
    if (!write(bytes)) return fail(lock);
    // A keyer already busy says nothing more until its whole buffer is sent.
    if (!busy_) awaitingBusy_ = true;
}

bool WinKeyer::sendTyped(unsigned char ch) {
    const winkeyer::Bytes bytes = winkeyer::text(std::string_view(reinterpret_cast<char*>(&ch), 1));
    if (bytes.empty()) return false;
    std::unique_lock lock(mutex_);
    stopsend_ = 0;
    // A closed port still reports the character as taken. false is kept only for a character the
    // keyer has no sign for.
    if (!portOpen_) return true;
    if (!write(bytes)) {
        fail(lock);
        return true;
    }
    if (!busy_) awaitingBusy_ = true;
    return true;
}

std::size_t WinKeyer::stop() {
    std::unique_lock lock(mutex_);
    // stopsend_ stays 1 until the next send or typed character resets it, so stopsend() tells
    // whether the last action was a stop.
    stopsend_ = 1;
    if (portOpen_ && !write(winkeyer::clearBuffer())) fail(lock);
    awaitingBusy_ = false;
    changed_.notify_all();
    return 0;
}

void WinKeyer::setUnit(std::chrono::nanoseconds unit) {
    // A zero or negative unit is ignored. A 48 ms unit gives 1.2e9 / 48,000,000 = 25 wpm, which is
    // written now if the port is open and otherwise kept for openPort.
    if (unit.count() <= 0) return;
    std::unique_lock lock(mutex_);
    // PARIS words per minute: a dot of 1.2 s / wpm.
    wpm_ = static_cast<int>(std::lround(1.2e9 / static_cast<double>(unit.count())));
    if (portOpen_ && !write(winkeyer::setSpeed(wpm_))) fail(lock);
}

bool WinKeyer::openPort(int) {
    std::unique_lock lock(mutex_);
    if (portOpen_) {
        write(winkeyer::hostClose());
        link_.close();
        portOpen_ = false;
    }
    if (!link_.open()) return false;
    version_ = 0;
    reader_.expectVersion();
    if (!write(winkeyer::hostOpen())) {
        link_.close();
        return false;
    }
    portOpen_ = true;  // lets the reading thread take the answer
    changed_.notify_all();
    // The wait ends when the reading thread stores a version or a failure clears portOpen_. Paddle
    // echo and the stored speed are then set, and any failure closes the link and returns false.
    if (!changed_.wait_for(lock, kVersionWait, [this] { return version_ != 0 || !portOpen_; }) ||
        !portOpen_ ||
        !write(winkeyer::paddleEchoMode()) || !write(winkeyer::setSpeed(wpm_))) {
        link_.close();
        portOpen_ = false;
        return false;
    }
    return true;
}

bool WinKeyer::closePort() {
    std::unique_lock lock(mutex_);
    if (!portOpen_) return false;
    write(winkeyer::clearBuffer());
    write(winkeyer::hostClose());
    link_.close();
    portOpen_ = false;
    awaitingBusy_ = busy_ = false;
    changed_.notify_all();
    return true;
}

bool WinKeyer::waitUntilIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return !busy_ && !awaitingBusy_; });
}

void WinKeyer::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!portOpen_) {
            changed_.wait_for(lock, kPoll, [&] { return portOpen_ || stop.stop_requested(); });
            continue;
        }
        // The mutex is dropped during the blocking read, so senders and stop() are not held up for
        // up to 20 ms.
        lock.unlock();
        auto bytes = link_.read(kPoll);
        lock.lock();
        if (!portOpen_) continue;  // closed while reading
        if (!bytes) {
            fail(lock);
            continue;
        }
        bool becameIdle = false;
        std::string echoed;
        for (const std::uint8_t byte : *bytes) {
            const winkeyer::Event event = reader_.read(byte);
            switch (event.kind) {
            case winkeyer::Event::Kind::Version:
                version_ = event.value;
                break;
            case winkeyer::Event::Kind::Status:
                breakIn_ = event.status.breakIn;
                if (event.status.busy) {
                    busy_ = true;
                    awaitingBusy_ = false;
                } else if (busy_ && !awaitingBusy_) {
                    becameIdle = true;
                }
                break;
            case winkeyer::Event::Kind::PaddleEcho:
                echoed.push_back(static_cast<char>(event.value));
                break;
            case winkeyer::Event::Kind::SpeedKnob:
                break;
            }
        }
        changed_.notify_all();
        if (becameIdle || !echoed.empty()) {
            lock.unlock();
            for (const char c : echoed)
                if (onPaddleEcho_) onPaddleEcho_(c);
            // Before the keyer counts as idle, as the DTR keyer does.
            if (becameIdle && onIdle_) onIdle_();
            lock.lock();
        }
        // busy_ is cleared only after the callbacks have run, so waitUntilIdle returns only once
        // onIdle_ has finished.
        if (becameIdle && !awaitingBusy_) {
            busy_ = false;
            changed_.notify_all();
        }
    }
}

}  // namespace keybook
