#pragma once
// Keeps in touch with the radio on a thread of its own, so that typing, the checks and
// Insert never wait for it: connects, reads the dial every poll interval, tunes when asked,
// and when the rig stops answering says so and tries again every few seconds. The window's
// thread takes the latest state whenever `changed` tells it there is news.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/rig.h"

namespace keybook {

class RigControl {
public:
    struct State {
        bool active = false;     // a rig is chosen and the thread runs
        bool connected = false;  // it answered the last call
        std::optional<RigReading> reading;
        std::string why;  // what went wrong last, while not connected
        friend bool operator==(const State&, const State&) = default;
    };

    // `changed` runs on the rig's thread after each change of state; it must only hand the
    // news over to the window's thread.
    RigControl(std::unique_ptr<Rig> rig, std::function<void()> changed, int retryMs = 2000);
    ~RigControl();

    void connect(const RigSettings&);
    void disconnect();
    // Tunes the rig, or sets its mode, at its next turn; the reading that follows shows
    // whether it went there.
    void tune(long long hertz);
    void setMode(std::string mode);
    State state() const;

private:
    void run(std::stop_token stop, RigSettings settings);
    void publish(const State&);
    void stopThread();
    // Waits for the time, or until stopped or (when connected) asked to tune or change
    // mode; false once stopped.
    bool rest(std::stop_token& stop, int ms, bool wakeToTune);

    std::unique_ptr<Rig> rig_;
    std::function<void()> changed_;
    const int retryMs_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    State state_;
    std::optional<long long> pendingTune_;
    std::optional<std::string> pendingMode_;
    std::jthread thread_;
};

}  // namespace keybook
