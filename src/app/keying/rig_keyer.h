#pragma once
// Keying through the rig's CAT link (Hamlib's send_morse): the radio's own keyer times the
// Morse, so a message goes to it as text. Every call to the radio is a job on the rig
// control's thread, so the window never waits for the radio; the port is "open" while the
// rig is connected and says it takes Morse.
//
// The rig tells nothing back while it keys, so the end of a text is worked out from its
// length at the speed set, with the standard spacing a rig's keyer uses; the queue is kept
// here and the next text handed over when the one before should be keyed, so Escape drops
// what waits and Backspace takes back a typed character not yet handed over, as on the
// DTR line. What the CAT link cannot do as the other keyers do: the rig keys its own
// spacing whatever the spacing setting; how soon Escape ends the text the rig holds is the
// radio's (a backend without stop_morse keys it to the end); a rig keying slower than its
// speed says runs the next text on behind the last; and nothing is sent while the rig
// control is between two connections: the port closes, as a failing serial port does.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include "keyer/keyer_output.h"

namespace keybook {

class RigControl;

class RigKeyer final : public KeyerOutput {
public:
    // `rig` may be null (a window without rig control): the port then never opens. It must
    // outlive every call but the destructor, which leaves the radio alone.
    explicit RigKeyer(RigControl* rig);
    ~RigKeyer() override;
    RigKeyer(const RigKeyer&) = delete;
    RigKeyer& operator=(const RigKeyer&) = delete;

    void send(std::string_view text) override;
    bool sendTyped(unsigned char ch) override;
    bool takeBackTyped() override;
    std::size_t stop() override;
    int16_t stopsend() const override;
    void setUnit(std::chrono::nanoseconds unit) override;
    void setSpacing(Spacing spacing) override;
    Spacing spacing() const override;

    // Succeeds while the rig is connected and takes Morse; the port number means nothing.
    bool openPort(int port) override;
    bool closePort() override;
    bool portOpen() const override;
    std::string failureText() const override;

    void onLineFailure(std::function<void()> f) override;
    std::size_t takeTypedLost() override;
    void onIdle(std::function<void()> f) override;
    bool waitUntilIdle(std::chrono::milliseconds timeout) override;

    struct Shared;  // with the jobs on the rig's thread, which may outlive the keyer

private:
    // Queues `text` (typed: one character the operator typed) behind what is keying.
    void queue(std::string text, bool typed);
    // With the mutex held: the next waiting text to the rig, the end of keying moved on by
    // its length.
    void handOverLocked();
    // With the mutex held: drops what waits and tells the rig to stop what it keys; returns
    // how many typed characters were dropped.
    std::size_t endKeyingLocked();
    void run(std::stop_token stop);

    RigControl* rig_;
    std::shared_ptr<Shared> shared_;
    std::jthread thread_;  // last: started once everything above exists
};

}  // namespace keybook
