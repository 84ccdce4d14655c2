// Keying through the rig's CAT link, on the rig control's own thread and a fake radio: the
// same port command, speed, F-keys, queue, Escape and Auto CQ as on the other keyers, and
// what the operator is told when the rig cannot key or stops keying.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/harness.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNoRig = "No rig is connected: keying through the rig needs one (Rig, Rig Settings).";
constexpr const char* kPortGone =
    "\n\nThe keying port was closed and no port is open: choose SetPort to send CW.";

struct RigKeying : testing::Test {
    Harness h;
    void SetUp() override {
        h.seedRegistered();
        h.keyerOverride = KeyerChoice{KeyerChoice::Kind::Rig, ""};
        h.rigOverride = RigSettings{.model = 2, .port = "127.0.0.1:4532", .pollMs = 20};
        h.reload();
    }
    bool connected() { return h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }); }
    // What the radio was sent, once it has `count` texts.
    std::vector<std::string> sent(std::size_t count) {
        h.waitForWindow([&] { return h.rigDial->morseSent().size() >= count; });
        return h.rigDial->morseSent();
    }
    template <typename T>
    T dial(T FakeRigDial::*field) {
        std::lock_guard lock(h.rigDial->mutex);
        return h.rigDial.get()->*field;
    }
    void openPort() {
        ASSERT_TRUE(connected());
        h.keybook->menuClicked(Menu::cmmPort1);
        ASSERT_TRUE(h.dialogs.shown().empty()) << h.dialogs.shown()[0].text;
        ASSERT_EQ(h.window->text(Control::cboMode), "CW");
    }
};

TEST_F(RigKeying, SpeedFunctionKeysTheQueueAndEscapeGoToTheRig) {
    openPort();
    h.keybook->menuClicked(Menu::mnu25wpm);
    EXPECT_TRUE(h.waitForWindow([&] {
        const auto speeds = dial(&FakeRigDial::morseSpeeds);
        return !speeds.empty() && speeds.back() == 25;
    }));

    // The second message follows the first after a word gap, in order; the rig gets
    // capitals, as rigs' keyers know no others.
    h.keybook->keying().setCwSpeed(50);
    h.window->setText(Control::txtF1, "test");
    h.window->setText(Control::txtF2, "TU");
    h.keybook->Form_KeyUp(key::kF1, 0);
    h.keybook->Form_KeyUp(key::kF1 + 1, 0);
    EXPECT_FALSE(h.keybook->keying().keyer().waitUntilIdle(0ms));  // the rig is keying TEST
    EXPECT_EQ(sent(2), (std::vector<std::string>{"TEST", " TU"}));
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(5s));

    // Escape ends what the rig is keying, and what waits behind it never goes.
    h.window->setText(Control::txtF1, "PARIS PARIS PARIS PARIS");
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(sent(3).back(), "PARIS PARIS PARIS PARIS");
    h.keybook->Form_KeyUp(key::kF1 + 1, 0);
    h.keybook->Form_KeyUp(key::kEscape, 0);
    EXPECT_EQ(h.keybook->keying().stopsend(), 1);
    EXPECT_TRUE(h.waitForWindow([&] { return dial(&FakeRigDial::morseStops) == 1; }));
    EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(1s));

    // F9 keys the call; a message after the idle rig starts without a gap.
    h.keys("K4ABC");
    h.keybook->Form_KeyUp(key::kF9, 0);
    EXPECT_EQ(sent(4).back(), "K4ABC");
    EXPECT_EQ(sent(4).size(), 4u);

    h.keybook->menuClicked(Menu::mnudisablePort);
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    EXPECT_FALSE(h.keybook->keying().keyer().portOpen());
    EXPECT_TRUE(h.dialogs.shown().empty());
}

// Characters typed in Send Text wait in the keyer until the rig has keyed the one before,
// so Backspace still takes back one that waits.
TEST_F(RigKeying, TypedCharactersAreOneWordAndAMessageAfterThemIsSetOff) {
    openPort();
    h.keybook->keying().setCwSpeed(50);
    h.keybook->keying().mnuSendText_Click();
    for (const char c : std::string("TESTX")) h.keybook->keying().sendTextTyped(c);
    h.keybook->keying().sendTextBackspace();
    h.window->setText(Control::txtF1, "E");
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(sent(5), (std::vector<std::string>{"T", "E", "S", "T", " E"}));
    EXPECT_EQ(h.window->sendText.text, "TEST");
}

TEST_F(RigKeying, AutoCqCallsAgainWhenTheRigHasKeyedF1AndThePauseIsOver) {
    openPort();
    h.keybook->keying().setCwSpeed(50);
    h.window->setText(Control::txtF1, "E");
    h.keybook->menuClicked(Menu::mnuAutoCq);
    for (std::size_t calls = 1; calls <= 2; ++calls) {
        ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(5s));
        ASSERT_TRUE(h.waitForWindow([&] { return h.window->isTimerRunning(TimerId::AutoCq); }));
        EXPECT_EQ(sent(calls).size(), calls);
        if (calls == 1) h.keybook->timerTick(TimerId::AutoCq);
    }
    h.keybook->keyPress(Control::txtCallsign, 'K');  // the operator answers a caller
    EXPECT_FALSE(h.keybook->keying().autoCqRunning());
    h.keybook->timerTick(TimerId::AutoCq);
    EXPECT_EQ(h.rigDial->morseSent(), (std::vector<std::string>{"E", "E"}));
}

// SetPort with a rig that cannot key: nothing opens, and the notice says why. (The mode
// chooser follows the rig's dial here, so the CW memories tell whether the port opened.)
struct NoKeying {
    const char* name;
    std::function<void(Harness&)> arrange;
    const char* notice;
    bool connects = false;  // the rig answers: SetPort waits for it
    friend void PrintTo(const NoKeying& c, std::ostream* os) { *os << c.name; }
};

class RigCannotKey : public testing::TestWithParam<NoKeying> {};

TEST_P(RigCannotKey, SetPortSaysWhyAndStaysOnPhone) {
    Harness h;
    h.seedRegistered();
    h.keyerOverride = KeyerChoice{KeyerChoice::Kind::Rig, ""};
    h.rigOverride = RigSettings{.model = 2, .port = "127.0.0.1:4532", .pollMs = 20};
    GetParam().arrange(h);
    h.reload();
    if (GetParam().connects) {
        ASSERT_TRUE(h.waitForWindow([&] { return h.keybook->rig().rigConnected(); }));
    }
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, GetParam().notice);
    EXPECT_FALSE(h.keybook->keying().keyer().portOpen());
    EXPECT_FALSE(h.window->isVisible(Control::txtF1)) << "the CW memories are shown";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RigCannotKey,
    testing::Values(
        NoKeying{"NoRigChosen", [](Harness& h) { h.rigOverride.reset(); }, kNoRig},
        NoKeying{"RigNotAnswering", [](Harness& h) { h.rigDial->setAnswering(false); }, kNoRig},
        NoKeying{"RigWithoutMorse",
                 [](Harness& h) {
                     std::lock_guard lock(h.rigDial->mutex);
                     h.rigDial->keysMorse = false;
                 },
                 "The rig does not take Morse over its CAT link.", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Once open, a rig that refuses the Morse or has gone closes the port as a failing serial
// port does: Auto CQ stops, the window goes back to phone and says why.
TEST_F(RigKeying, ARigThatRefusesTheMorseClosesThePort) {
    openPort();
    {
        std::lock_guard lock(h.rigDial->mutex);
        h.rigDial->refusesMorse = true;
    }
    h.window->setText(Control::txtF1, "CQ");
    h.keybook->menuClicked(Menu::mnuAutoCq);
    ASSERT_TRUE(h.waitForWindow([&] { return !h.dialogs.shown().empty(); }));
    EXPECT_EQ(h.dialogs.shown()[0].text, std::string("The rig refused the Morse it was sent.") + kPortGone);
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    EXPECT_FALSE(h.keybook->keying().autoCqRunning());
}

TEST_F(RigKeying, AnFKeyAfterTheRigWentAwayClosesThePort) {
    openPort();
    h.rigDial->setAnswering(false);
    ASSERT_TRUE(h.waitForWindow([&] { return !h.keybook->rig().rigConnected(); }));
    h.window->setText(Control::txtF1, "CQ");
    h.keybook->Form_KeyUp(key::kF1, 0);
    ASSERT_TRUE(h.waitForWindow([&] { return !h.dialogs.shown().empty(); }));
    EXPECT_EQ(h.dialogs.shown()[0].text,
              std::string("The rig is no longer connected, so nothing can be keyed through it.") + kPortGone);
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    EXPECT_TRUE(h.rigDial->morseSent().empty());
}

}  // namespace
}  // namespace keybook::test
