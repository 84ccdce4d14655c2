/*
 * Builds the command bytes the host sends to the keyer and sorts each byte the keyer sends back
 * into an event. No device is touched here.
 */
#include "keyer/winkeyer_protocol.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace keybook::winkeyer {
namespace {
constexpr std::uint8_t kAdmin = 0x00;
constexpr std::uint8_t kSetSpeed = 0x02;
constexpr std::uint8_t kClearBuffer = 0x0A;
constexpr std::uint8_t kSetMode = 0x0E;
constexpr std::uint8_t kModePaddleEcho = 0x40;
// The signs the keyer's own table holds besides letters and digits.
constexpr std::string_view kPunctuation = " \"$'()+,-./:;=?@";
}  // namespace

Bytes hostOpen() { return {kAdmin, 0x02}; }
Bytes hostClose() { return {kAdmin, 0x03}; }
Bytes paddleEchoMode() { return {kSetMode, kModePaddleEcho}; }
// Out-of-range speeds are clamped, so 120 wpm is sent as 99 and 0 as 5.
Bytes setSpeed(int wpm) { return {kSetSpeed, static_cast<std::uint8_t>(std::clamp(wpm, 5, 99))}; }
Bytes clearBuffer() { return {kClearBuffer}; }

Bytes text(std::string_view text) {
    Bytes out;
    for (const char c : text) {
        // std::toupper follows the current C locale. Anything that is not then a capital, a digit
        // or a listed sign is dropped, so "ab#c" becomes "ABC".
        const auto u = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::isupper(u) || std::isdigit(u) || kPunctuation.find(static_cast<char>(u)) !=
                                                      std::string_view::npos)
            out.push_back(u);
    }
    return out;
}

Event Reader::read(std::uint8_t byte) {
    // The first byte read clears the flag, so only that one byte is taken as the version.
    if (expectVersion_) {
        expectVersion_ = false;
        return {Event::Kind::Version, {}, byte};
    }
    if ((byte & 0xE0) == 0xC0)
        return {Event::Kind::Status,
                {.xoff = (byte & 0x01) != 0, .breakIn = (byte & 0x02) != 0,
                 .busy = (byte & 0x04) != 0},
                byte};
    // The low six bits give the knob position 0..63; for example, 0x8A gives 10.
    if ((byte & 0xC0) == 0x80) return {Event::Kind::SpeedKnob, {}, std::uint8_t(byte & 0x3F)};
    return {Event::Kind::PaddleEcho, {}, byte};
}

}  // namespace keybook::winkeyer
