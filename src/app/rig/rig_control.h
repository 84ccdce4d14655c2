#pragma once
// Keeps in touch with the radio on a thread of its own, so that typing, the checks and
// Insert never wait for it: connects, reads the dial every poll interval, tunes when asked,
// and when the rig stops answering says so and tries again every few seconds. The window's
// thread takes the latest state whenever `changed` tells it there is news.
// Nothing the window asks of it waits for the radio either: a radio that holds its thread
// inside a call (a line that never ends) has its connection cut, and when the thread still
// does not come back within a moment it is left to finish alone with a rig of its own.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/rig.h"

namespace keybook {

class RigControl {
public:
    struct State {
        bool active = false;     // a rig is chosen and the thread runs
        bool connected = false;  // it answered the last call
        std::optional<RigReading> reading{};
        std::string why{};  // what went wrong last, while not connected
        bool keysMorse = false;  // the connected rig takes Morse as text (Rig::keysMorse)
        friend bool operator==(const State&, const State&) = default;
    };

    // `makeRig` gives each connection a radio of its own; `changed` runs on the rig's thread
    // after each change of state; it must only hand the news over to the window's thread.
    RigControl(std::function<std::unique_ptr<Rig>()> makeRig, std::function<void()> changed,
               int retryMs = 2000);
    ~RigControl();
    RigControl(const RigControl&) = delete;
    RigControl& operator=(const RigControl&) = delete;

    void connect(const RigSettings&);
    void disconnect();
    // Tunes the rig, or sets its mode, at its next turn; the reading that follows shows
    // whether it went there.
    void tune(long long hertz);
    void setMode(std::string mode);
    // Runs `job` on the rig's thread at its next turn, after the jobs posted before it and
    // before the next reading; the window never waits for it. Jobs still waiting when the
    // connection is lost or stopped are dropped unrun: Morse queued for a rig that went
    // away must not go out when it comes back. False when no rig is chosen.
    bool post(std::function<void(Rig&)> job);
    State state() const;

private:
    struct Session;
    static void run(const std::shared_ptr<Session>& session);
    void stopSession();

    std::function<std::unique_ptr<Rig>()> makeRig_;
    std::function<void()> changed_;
    const int retryMs_;
    std::shared_ptr<Session> session_;
};

}  // namespace keybook
