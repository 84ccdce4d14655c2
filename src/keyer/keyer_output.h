#pragma once
// What the window's keying commands need of a keyer, whatever keys the transmitter: the DTR
// line timed here (Keyer) or a keyer that times the Morse itself and is handed text
// (WinKeyer). Speed, Escape, the queue of messages, memories and Auto CQ are written
// against this, so they work the same on each.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "keyer/keying_plan.h"

namespace keybook {

class KeyerOutput {
public:
    virtual ~KeyerOutput() = default;

    // Clears stopsend and queues the text behind any send in progress. Never waits.
    virtual void send(std::string_view text) = 0;
    // A character the operator typed, keyed as part of the word being typed; false when it
    // has no Morse form.
    virtual bool sendTyped(unsigned char ch) = 0;
    // Backspace: false when the character's keying has begun, or the keyer cannot tell.
    virtual bool takeBackTyped() = 0;
    // Escape: stopsend = 1 and everything queued dropped; returns how many typed characters
    // were dropped before their keying began.
    virtual std::size_t stop() = 0;
    virtual int16_t stopsend() const = 0;
    // The length of a dot; the speed the keyer keys from then on.
    virtual void setUnit(std::chrono::nanoseconds unit) = 0;
    virtual void setSpacing(Spacing spacing) = 0;
    virtual Spacing spacing() const = 0;

    virtual bool openPort(int port) = 0;
    virtual bool closePort() = 0;
    virtual bool portOpen() const = 0;
    // Why the last openPort failed, or why the keyer closed the port itself, when the keyer
    // has more to say than the serial port's usual message; empty otherwise.
    virtual std::string failureText() const { return {}; }

    // Run on the keyer's own thread when the link fails: the port has been closed.
    virtual void onLineFailure(std::function<void()> f) = 0;
    virtual std::size_t takeTypedLost() = 0;
    // Run on the keyer's own thread each time the last queued message has been keyed.
    virtual void onIdle(std::function<void()> f) = 0;
    // Run on the keyer's own thread with each character the operator sends on a paddle
    // plugged into the keyer; a keyer with no paddle of its own never calls it.
    virtual void onPaddleEcho(std::function<void(char)>) {}
    // True once nothing is queued or being keyed; with no time-out, whether Escape would stop
    // anything. The tests and the benchmark wait on it.
    virtual bool waitUntilIdle(std::chrono::milliseconds timeout) = 0;
};

}  // namespace keybook
