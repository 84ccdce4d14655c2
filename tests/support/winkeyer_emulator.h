#pragma once
// A WinKeyer-protocol keyer on a pseudo-terminal: the program opens slavePath() as it would
// open the USB keyer's device. The emulator answers a host open with its version, keeps a
// buffer that it "sends" at a fixed time per character while reporting busy, clears it on
// command, and can play characters the operator sends on the paddle (break-in and echo).

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace keybook::test {

class WinKeyerEmulator {
public:
    static constexpr std::uint8_t kVersion = 31;
    explicit WinKeyerEmulator(std::chrono::milliseconds perCharacter = std::chrono::milliseconds(5));
    ~WinKeyerEmulator();
    WinKeyerEmulator(const WinKeyerEmulator&) = delete;
    WinKeyerEmulator& operator=(const WinKeyerEmulator&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& slavePath() const { return slavePath_; }

    // What the keyer has keyed, in order, and what it was told.
    std::string keyed() const;
    std::vector<std::uint8_t> received() const;
    int speed() const;
    bool hostOpen() const;
    bool paddleEcho() const;
    int clears() const;
    // The time the first text byte arrived since the last call to markF().
    void mark();
    std::chrono::nanoseconds firstTextAfterMark() const;
    // The operator on the paddle: break-in status, the character echoed, status back.
    void paddle(char c);
    // Waits until `pred` holds, up to `timeout`; `pred` reads through the accessors above.
    template <class Pred>
    bool waitFor(std::chrono::milliseconds timeout, Pred pred) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!pred(*this)) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    std::size_t buffered() const;

private:
    void run(std::stop_token stop);
    void take(std::uint8_t byte);
    void status();

    int master_ = -1;
    std::string slavePath_;
    std::chrono::milliseconds perCharacter_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> received_;
    std::string buffer_, keyed_;
    int speed_ = 0;
    bool hostOpen_ = false, paddleEcho_ = false, busy_ = false, breakIn_ = false;
    int clears_ = 0;
    std::uint8_t pendingCommand_ = 0xFF;  // a command waiting for its argument
    std::chrono::steady_clock::time_point mark_{}, firstText_{};
    std::jthread thread_;
};

}  // namespace keybook::test
