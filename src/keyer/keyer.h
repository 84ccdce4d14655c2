#pragma once
// The keying thread: plays the plans of the texts it is given on the keying line's DTR,
// timed on absolute deadlines, while the window thread goes on at once. No element or gap
// is keyed shorter than its length by more than a few hundred microseconds: when the thread
// is held up, the element in progress grows and the rest of the message moves later. It
// owns the order of sending: a text started while another is being sent waits its turn and
// follows it after a word gap, so two messages never mix on the air; a stop (stopsend = 1)
// lets the character in progress end and drops every text still waiting. Characters the
// operator types are the exception: each joins the typed text before it without a gap of
// its own, as the letters of one word. It also serialises every use of the line, so the
// window's port commands never meet a DTR switch half-way.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

#include "keyer/keyer_output.h"
#include "keyer/keying_clock.h"
#include "keyer/keying_plan.h"
#include "platform/serial_line.h"
#include "platform/thread_priority.h"

namespace keybook {

class Keyer final : public KeyerOutput {
public:
    // The keying thread asks `priority` for real-time scheduling as it starts.
    Keyer(SerialLine& line, KeyingClock& clock, ThreadPriority& priority);
    // Drops what is queued, ends the character in progress at once, releases DTR and
    // closes the port.
    ~Keyer() override;
    Keyer(const Keyer&) = delete;
    Keyer& operator=(const Keyer&) = delete;

    // Clears stopsend and queues the text behind any send in progress. Never waits.
    void send(std::string_view text) override;
    // A character typed by the operator: clears stopsend and joins the characters typed just
    // before it, keyed after them with a character's gap only (a typed blank is the word
    // gap). Typed text that follows a whole message, or a message that follows typed text,
    // is set off by a word gap as two messages are. False for a character with no Morse
    // form, which is skipped. Never waits.
    bool sendTyped(unsigned char ch) override;
    // Backspace: takes the last typed character back while its keying has not begun; false
    // when it has (or nothing typed waits).
    bool takeBackTyped() override;
    // Escape: stopsend = 1; the character in progress ends, everything queued is dropped.
    // Returns how many typed characters were dropped before their keying began.
    std::size_t stop() override;
    int16_t stopsend() const override { return stopsend_; }
    void setUnit(std::chrono::nanoseconds unit) override { unitNs_ = unit.count(); }
    // Applies to the texts given from then on.
    void setSpacing(Spacing spacing) override { spacing_ = spacing; }
    Spacing spacing() const override { return spacing_; }

    // On success the line comes back with DTR and RTS released and any port open before is
    // closed; on failure a port open before stays open, unless it was the same port.
    bool openPort(int port) override;
    // Drops every send, cuts the character in progress, releases DTR and closes.
    bool closePort() override;
    // Never waits for the keying thread's use of the line.
    bool portOpen() const override { return portOpen_; }

    // Run on the keying thread when a DTR switch fails: the send has been ended, everything
    // queued dropped and the port closed. Set before the first send.
    void onLineFailure(std::function<void()> f) override { onLineFailure_ = std::move(f); }
    // How many typed characters line failures dropped before their keying began, since the
    // last call.
    std::size_t takeTypedLost() override { return typedLost_.exchange(0); }

    // Run on the keying thread each time the last queued message has been keyed.
    void onIdle(std::function<void()> f) override { onIdle_ = std::move(f); }

    // Whether the keying thread got real-time scheduling priority.
    bool realTime() const { return realTime_; }
    // Whether the system kept the processors awake for the last message.
    bool wakeRequestGranted() const { return wakeRequestGranted_; }
    // For tests and the benchmark: true once nothing is queued or being keyed.
    bool waitUntilIdle(std::chrono::milliseconds timeout) override;

private:
    struct Send {
        std::vector<CharacterPlan> characters{};
        std::size_t next = 0;
        bool typed = false;
        std::size_t firstTyped = 0;  // 1 when a word gap sets the typing off from a message
        std::size_t typedWaiting() const {
            return typed ? characters.size() - std::max(next, firstTyped) : 0;
        }
    };

    void run(std::stop_token stop);
    // With mutex_ held: drops every send, returning the typed characters not yet begun.
    std::size_t clearQueue();
    enum class Played { Whole, Cut, LineFailed };
    // Plays one character from `deadline` on.
    Played play(const CharacterPlan& character, std::chrono::nanoseconds unit,
                KeyingClock::TimePoint& deadline, unsigned epoch, std::stop_token stop);
    bool setLine(bool down);
    void abandonLine();

    SerialLine& line_;
    KeyingClock& clock_;
    ThreadPriority& priority_;
    std::function<void()> onLineFailure_;
    std::function<void()> onIdle_;
    mutable std::mutex lineMutex_;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<Send> sends_;  // the one being keyed first
    bool busy_ = false;
    std::atomic<int16_t> stopsend_{0};
    std::atomic<std::size_t> typedLost_{0};
    std::atomic<int64_t> unitNs_{0};
    std::atomic<Spacing> spacing_{Spacing::Table};
    // Bumped by closePort: a character started before it is cut short.
    std::atomic<unsigned> epoch_{0};
    std::atomic<bool> portOpen_{false};
    std::atomic<bool> realTime_{false};
    std::atomic<bool> wakeRequestGranted_{false};

    std::jthread thread_;  // last: started once everything above exists
};

}  // namespace keybook
