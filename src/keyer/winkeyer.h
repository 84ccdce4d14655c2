#pragma once
// A WinKeyer-protocol USB keyer behind the keyer interface. The keyer times the Morse itself
// and keeps its own buffer, so a message is handed over as text at once and the queue is the
// keyer's; Escape clears that buffer. A reading thread follows the keyer's status bytes for
// when it is busy (so Auto CQ and the idle hook see the end of a message as with the DTR
// line) and passes on what the operator sends on the paddle (paddle echo).
//
// Differences the operator may notice: the keyer keeps its own standard spacing whatever
// the spacing setting, and Backspace cannot take a typed character back, since the host
// cannot see whether the keyer has begun it.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "keyer/keyer_output.h"
#include "keyer/winkeyer_protocol.h"
#include "platform/byte_link.h"

namespace keybook {

class WinKeyer final : public KeyerOutput {
public:
    explicit WinKeyer(ByteLink& link);
    // Owning the link, as the program builds it from the device on its command line.
    explicit WinKeyer(std::unique_ptr<ByteLink> link);
    ~WinKeyer() override;
    WinKeyer(const WinKeyer&) = delete;
    WinKeyer& operator=(const WinKeyer&) = delete;

    void send(std::string_view text) override;
    bool sendTyped(unsigned char ch) override;
    bool takeBackTyped() override { return false; }
    std::size_t stop() override;
    int16_t stopsend() const override { return stopsend_; }
    void setUnit(std::chrono::nanoseconds unit) override;
    void setSpacing(Spacing spacing) override { spacing_ = spacing; }
    Spacing spacing() const override { return spacing_; }

    // Opens the link (the port number means nothing: the device was named on the command
    // line), opens the host mode and waits up to a second for the keyer's version.
    bool openPort(int port) override;
    bool closePort() override;
    bool portOpen() const override { return portOpen_; }

    void onLineFailure(std::function<void()> f) override { onLineFailure_ = std::move(f); }
    std::size_t takeTypedLost() override { return 0; }
    void onIdle(std::function<void()> f) override { onIdle_ = std::move(f); }
    bool waitUntilIdle(std::chrono::milliseconds timeout) override;

    // Run on the reading thread with each character the operator sends on the paddle.
    void onPaddleEcho(std::function<void(char)> f) override { onPaddleEcho_ = std::move(f); }
    // The keyer's firmware version, 0 until a host open was answered.
    int version() const { return version_; }
    bool breakIn() const { return breakIn_; }

private:
    void run(std::stop_token stop);
    // With mutex_ held.
    bool write(const winkeyer::Bytes& bytes);
    void fail(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<ByteLink> ownedLink_;
    ByteLink& link_;
    std::function<void()> onLineFailure_;
    std::function<void()> onIdle_;
    std::function<void(char)> onPaddleEcho_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    winkeyer::Reader reader_;
    bool awaitingBusy_ = false;  // text handed over, the keyer has not said busy yet
    bool busy_ = false;
    int wpm_ = 25;
    std::atomic<int16_t> stopsend_{0};
    std::atomic<Spacing> spacing_{Spacing::Table};
    std::atomic<bool> portOpen_{false};
    std::atomic<bool> breakIn_{false};
    std::atomic<int> version_{0};

    std::jthread thread_;  // last: started once everything above exists
};

}  // namespace keybook
