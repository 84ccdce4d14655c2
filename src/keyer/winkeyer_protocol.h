#pragma once
// The host side of the WinKeyer protocol spoken by the common USB keyers: the bytes the
// host sends and the meaning of the bytes the keyer sends back. No I/O here; the keyer
// does its own timing, so the host only hands it text and reads what it reports.
//
// Link: 1200 baud, 8 data bits, no parity, 2 stop bits. From the keyer, a byte 110xxxxx is
// a status byte, 10xxxxxx the speed knob's position, anything else a character the operator
// sent on the paddle (with paddle echo on) or, right after the host open, the firmware
// version.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace keybook::winkeyer {

using Bytes = std::vector<std::uint8_t>;

// Host open (admin command 2): the keyer answers with its version byte.
Bytes hostOpen();
// Host close (admin command 3): back to stand-alone keying.
Bytes hostClose();
// Keyer mode with paddle echo on, so characters sent on the paddle come back to the host.
Bytes paddleEchoMode();
// Speed in words per minute, held to the 5..99 the keyer accepts.
Bytes setSpeed(int wpm);
// Drops everything the keyer holds and ends the character in progress.
Bytes clearBuffer();
// The keyer's sending buffer takes upper-case letters, digits, the punctuation of the Morse
// table and the blank as word space; a character it has no sign for is left out, as the
// DTR keyer leaves out a character with no Morse form.
Bytes text(std::string_view text);

struct Status {
    bool xoff = false;     // the keyer's buffer is more than two thirds full
    bool breakIn = false;  // the operator is on the paddle
    bool busy = false;     // something is being sent
    bool operator==(const Status&) const = default;
};

struct Event {
    enum class Kind { Version, Status, SpeedKnob, PaddleEcho } kind;
    Status status{};
    std::uint8_t value = 0;  // version, knob position (0..63) or the echoed character
};

// Reads the keyer's bytes one at a time; the first byte after a host open is its version.
class Reader {
public:
    void expectVersion() { expectVersion_ = true; }
    Event read(std::uint8_t byte);

private:
    bool expectVersion_ = false;
};

}  // namespace keybook::winkeyer
