// The window's keying commands on a WinKeyer (the emulator on a pseudo-terminal, through
// the real serial code): the same menus and keys as on the DTR line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "keyer/winkeyer.h"
#include "os/posix_byte_link.h"
#include "support/harness.h"
#include "support/winkeyer_emulator.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

// The harness builds a WinKeyer that talks through PosixByteLink to the emulator's
// pseudo-terminal. The emulator is declared first, so it is destroyed after the harness.
struct WinKeying : testing::Test {
    WinKeyerEmulator emulator{20ms};
    Harness h;
    void SetUp() override {
        if (!emulator.ok()) GTEST_SKIP() << "no pseudo-terminal on this system";
        const std::string device = emulator.slavePath();
        // The device path is captured by value, so each keyer built later opens the same slave
        // end.
        h.makeKeyer = [device]() -> std::unique_ptr<KeyerOutput> {
            return std::make_unique<WinKeyer>(std::make_unique<PosixByteLink>(device));
        };
        h.seedRegistered();
        // Reload runs after makeKeyer is set, so the loaded program keys through the WinKeyer.
        h.reload();
    }
};

// Opening the port switches the mode chooser to CW, and disabling the port switches it back to
// PHN.
TEST_F(WinKeying, SetPortSpeedFunctionKeysAndEscapeWorkAsOnTheLine) {
    h.keybook->menuClicked(Menu::cmmPort1);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");
    ASSERT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.hostOpen(); }));
    h.keybook->menuClicked(Menu::mnu25wpm);
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.speed() == 25; }))
        << emulator.speed();

    h.window->setText(Control::txtF1, "CQ TEST");
    h.keybook->Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    EXPECT_EQ(emulator.keyed(), "CQ TEST");

    h.window->setText(Control::txtF1, "PARIS PARIS PARIS PARIS");
    h.keybook->Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.keyed().size() > 8; }));
    // Escape comes once more than eight characters are keyed: stopsend becomes 1, the emulator
    // sees one clear, and the total keyed stays shorter than both messages.
    h.keybook->Form_KeyUp(key::kEscape, 0);
    EXPECT_EQ(h.keybook->keying().stopsend(), 1);
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.clears() == 1; }));
    EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(2s));
    EXPECT_LT(emulator.keyed().size(), std::string("CQ TESTPARIS PARIS PARIS PARIS").size());

    h.keybook->menuClicked(Menu::mnudisablePort);
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return !e.hostOpen(); }));
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
}

TEST_F(WinKeying, WhatTheOperatorSendsOnThePaddleIsShownInTheStatusLine) {
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.paddleEcho(); }));
    for (const char c : std::string("QRZ")) emulator.paddle(c);
    // Polls up to 2000 times, about two seconds, running posted work each time, since the echo
    // reaches the status line only through runPosted.
    for (int i = 0; i < 2000 && (h.window->statusTexts.empty() ||
                                 h.window->statusTexts.back() != "Paddle: QRZ");
         ++i) {
        h.window->runPosted();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(h.window->statusTexts.empty());
    EXPECT_EQ(h.window->statusTexts.back(), "Paddle: QRZ");
}

}  // namespace
}  // namespace keybook::test
