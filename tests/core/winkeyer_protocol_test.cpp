// The WinKeyer protocol's bytes both ways, with no device.
#include <gtest/gtest.h>

#include <string>

#include "keyer/winkeyer_protocol.h"

namespace keybook::winkeyer {
namespace {

TEST(WinKeyerProtocol, CommandsAreTheKeyersBytes) {
    EXPECT_EQ(hostOpen(), (Bytes{0x00, 0x02}));
    EXPECT_EQ(hostClose(), (Bytes{0x00, 0x03}));
    EXPECT_EQ(clearBuffer(), (Bytes{0x0A}));
    EXPECT_EQ(paddleEchoMode(), (Bytes{0x0E, 0x40}));
    // Speeds below 5 are sent as 5 and speeds above 99 as 99: 2 gives 5 and 150 gives 99.
    const struct {
        int wpm;
        std::uint8_t sent;
    } speeds[] = {{25, 25}, {5, 5}, {99, 99}, {2, 5}, {150, 99}};
    for (const auto& s : speeds) EXPECT_EQ(setSpeed(s.wpm), (Bytes{0x02, s.sent})) << s.wpm;
}

// text upper-cases letters and drops what has no Morse, such as control bytes and braces. The last
// case shows that no byte of a command or status passes through, so the result is empty.
TEST(WinKeyerProtocol, TextIsUpperCaseAndLeavesOutWhatTheKeyerCannotSend) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"cq test k1abc", "CQ TEST K1ABC"},
        {"5nn 599 ?", "5NN 599 ?"},
        {"a\rb\x01{c}", "ABC"},                // control bytes and braces are no Morse
        {std::string("\x0A\x02\xC4", 3), ""},  // never a command or a status byte
    };
    for (const auto& c : cases) {
        const Bytes bytes = text(c.in);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.out) << c.in;
    }
}

TEST(WinKeyerProtocol, ReaderTellsStatusKnobEchoAndVersionApart) {
    Reader reader;
    // expectVersion makes the next byte read count as the version. The same reader then takes 0x1F
    // as paddle echo in the last case, so the flag holds for one byte only.
    reader.expectVersion();
    const Event version = reader.read(0x1F);
    EXPECT_EQ(version.kind, Event::Kind::Version);
    EXPECT_EQ(version.value, 0x1F);
    const struct {
        std::uint8_t byte;
        Event::Kind kind;
        Status status;
        std::uint8_t value;
    } cases[] = {
        {0xC0, Event::Kind::Status, {}, 0xC0},
        {0xC4, Event::Kind::Status, {.busy = true}, 0xC4},
        {0xC2, Event::Kind::Status, {.breakIn = true}, 0xC2},
        {0xC5, Event::Kind::Status, {.xoff = true, .busy = true}, 0xC5},
        {0x80 | 17, Event::Kind::SpeedKnob, {}, 17},
        {'K', Event::Kind::PaddleEcho, {}, 'K'},
        {0x1F, Event::Kind::PaddleEcho, {}, 0x1F},  // the version only right after an open
    };
    for (const auto& c : cases) {
        const Event e = reader.read(c.byte);
        EXPECT_EQ(e.kind, c.kind) << int(c.byte);
        EXPECT_EQ(e.status, c.status) << int(c.byte);
        EXPECT_EQ(e.value, c.value) << int(c.byte);
    }
}

}  // namespace
}  // namespace keybook::winkeyer
