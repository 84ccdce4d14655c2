// The keying commands of the main window on a recording port and the fake keying clock:
// what a user sees (layout, mode, messages) and what the port keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include "logbook/cp1252.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

// The 20 boxes and labels of the message area. expectMessageArea expects all of them shown while a
// keying port is open and all hidden while none is.
constexpr Control kMessageArea[] = {
    Control::txtF1F8, Control::txtF9,  Control::txtF1,  Control::txtF2,  Control::txtF3,
    Control::txtF4,   Control::txtF5,  Control::txtF6,  Control::txtF7,  Control::txtF8,
    Control::txtF10,  Control::lblF1,  Control::lblF2,  Control::lblF3,  Control::lblF4,
    Control::lblF5,   Control::lblF6,  Control::lblF7,  Control::lblF8,  Control::lblF10};

// Each test gets a fresh harness that is registered and loaded before the body runs.
struct Keying : testing::Test {
    Harness h;
    Keying() {
        h.seedRegistered();
        h.load();
    }
    void expectMessageArea(bool shown) {
        // controlName is streamed into the failure so a mismatch names the control instead of only
        // its position in the loop.
        for (Control c : kMessageArea) EXPECT_EQ(h.window->isVisible(c), shown) << controlName(c);
    }
    // What the port keyed, as the elements of a plan, timed in units of `unit`.
    std::vector<KeyElement> keyed(std::chrono::nanoseconds unit = 1'200'000'000ns / 13) {
        // Waits up to 10 s for the keyer thread to finish before reading the recorded DTR levels.
        // A send still under way would otherwise be cut short in the comparison.
        EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
        return recordedElements(h.serial.levels(), unit, h.keyingClock.now());
    }
};

TEST_F(Keying, SetPortOpensTheLineSwitchesToCwAndShowsTheMessages) {
    // Each port is started from Digital mode, so the switch to CW is something opening the port
    // did. Disable Port must then return to PHN, not to Digital.
    for (int port : {1, 2}) {
        h.window->setMode(Mode::Digital);
        h.keybook->menuClicked(port == 1 ? Menu::cmmPort1 : Menu::cmmPort2);
        EXPECT_EQ(h.serial.openPort(), port);
        // DTR low means the key is up straight after the port opens.
        EXPECT_FALSE(h.serial.dtr());
        EXPECT_EQ(h.window->text(Control::cboMode), "CW");
        expectMessageArea(true);

        h.keybook->menuClicked(Menu::mnudisablePort);
        EXPECT_EQ(h.serial.openPort(), 0);
        EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
        expectMessageArea(false);
    }
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(Keying, SetPortOnAnOpenPortMovesToTheNewOne) {
    h.keybook->menuClicked(Menu::cmmPort2);
    h.keybook->menuClicked(Menu::cmmPort1);
    EXPECT_EQ(h.serial.openPort(), 1);
    expectMessageArea(true);
}

TEST_F(Keying, APortThatCannotBeOpenedChangesNothing) {
    // With no port existing, both SetPort items fail. Their messages differ only in "Port" against
    // "Port2".
    h.serial.existingPorts = {};
    const std::pair<Menu, const char*> cases[] = {
        {Menu::cmmPort1, "No Serial Port found or this port bad"},
        {Menu::cmmPort2, "No Serial Port2 found or this port bad"}};
    for (auto [item, message] : cases) {
        // Cleared on each pass so texts() holds only this item's message.
        h.dialogs.clear();
        h.keybook->menuClicked(item);
        ASSERT_EQ(h.dialogs.texts(), std::vector<std::string>{message});
        EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
        expectMessageArea(false);
    }
}

// Unlike reopening the same port, a failed SetPort to a different port leaves the open one as it
// was. The keyed "E" proves port 1 still keys.
TEST_F(Keying, SetPortTwoOnAMissingPortLeavesPortOneKeying) {
    h.serial.existingPorts = {1};
    h.keybook->menuClicked(Menu::cmmPort1);
    h.keybook->menuClicked(Menu::cmmPort2);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"No Serial Port2 found or this port bad"});
    EXPECT_EQ(h.serial.openPort(), 1);
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");
    expectMessageArea(true);
    h.window->setText(Control::txtF1, "E");
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(keyed(), plannedElements("E"));
}

// Reopening the open port closes it first; when it will not open again the window says that
// no port is open and leaves phone operation, as Disable Port does.
TEST_F(Keying, ReopeningThePortThatFailsSaysNoPortIsOpen) {
    // Port 1 is opened while it exists, then made to vanish, so the second click closes it and
    // fails to reopen it.
    h.keybook->menuClicked(Menu::cmmPort1);
    h.serial.existingPorts = {};
    h.keybook->menuClicked(Menu::cmmPort1);
    ASSERT_EQ(h.dialogs.texts().size(), 1u);
    EXPECT_EQ(h.dialogs.texts()[0],
              "No Serial Port found or this port bad\n\nThe keying port was closed and no port "
              "is open: choose SetPort to send CW.");
    EXPECT_EQ(h.serial.openPort(), 0);
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    expectMessageArea(false);
}

TEST_F(Keying, ADtrSwitchThatFailsEndsTheSendAndSaysSo) {
    h.keybook->menuClicked(Menu::cmmPort2);
    h.window->setText(Control::txtF1, "CQ CQ");
    int switches = 0;
    // The hook runs on every DTR switch. Once the second switch has been recorded, every later one
    // fails, so only two levels are expected.
    h.serial.onDtr = [&](const FakeSerialLine::Level&) {
        if (++switches == 2) h.serial.switchesFail = true;
    };
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    EXPECT_EQ(h.serial.levels().size(), 2u);
    EXPECT_FALSE(h.serial.dtr());
    EXPECT_EQ(h.serial.openPort(), 0);
    EXPECT_EQ(h.window->runPosted(), 2);  // the failure, then the keyer's return to idle
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "No Serial Port2 found or this port bad\n\nThe keying port was closed and no port "
              "is open: choose SetPort to send CW.");
    EXPECT_EQ(h.dialogs.shown()[0].icon, Icon::Critical);
    EXPECT_EQ(h.window->text(Control::cboMode), "PHN");
    expectMessageArea(false);
    // The message box keeps its text after a send that failed part way.
    EXPECT_EQ(h.window->text(Control::txtF1), "CQ CQ");
}

TEST_F(Keying, DisablePortWithNoPortOpenSaysSo) {
    h.window->setMode(Mode::Cw);
    h.keybook->menuClicked(Menu::mnudisablePort);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"NO PORT OPEN"});
    // With no port open, Disable Port only reports it and leaves the mode at CW.
    EXPECT_EQ(h.window->text(Control::cboMode), "CW");
}

TEST_F(Keying, StartUpCalibratesToThirteenWordsPerMinute) {
    // Calibration happens while loading, with no port open.
    const KeyerSpeed& s = h.keybook->keying().keyerSpeed();
    EXPECT_EQ(s.Timing_Adjust, s.speed);
    EXPECT_EQ(s.speed, 4500);  // the fake clock stands still: the loop seems instant
    EXPECT_EQ(s.swpm, 13);
    // The expected TimeTick values here and in the speed table below are 4500 divided by swpm to
    // the nearest whole number or just under it: 4500 / 13 = 346.2 gives 346, and 4500 / 25 gives
    // 180.
    EXPECT_EQ(s.TimeTick, 346);
    EXPECT_EQ(h.keybook->keying().stopsend(), 0);

    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "E");
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(keyed(), plannedElements("E"));  // 5 units of 1.2 s / 13
}

TEST_F(Keying, SpeedMenuSetsTheSpeedTheLineIsKeyedAt) {
    struct Step {
        Menu item;
        int16_t swpm, timeTick;
    };
    // Each step checks swpm and TimeTick after one menu item. The increase and decrease items
    // start from the speed the previous item set, so 25 wpm is followed by 31 and 10 wpm by 8.
    const Step steps[] = {{Menu::mnu25wpm, 25, 180}, {Menu::mnuCWincrease, 31, 145},
                          {Menu::mnu10wpm, 10, 450}, {Menu::mnuCWdecrease, 8, 562},
                          {Menu::mnu22wpm, 22, 205}};
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF2, "T");
    for (const Step& step : steps) {
        h.keybook->menuClicked(step.item);
        EXPECT_EQ(h.keybook->keying().keyerSpeed().swpm, step.swpm);
        EXPECT_EQ(h.keybook->keying().keyerSpeed().TimeTick, step.timeTick);
    }
    // kF1 + 1 is F2. In this file kF1 + n stands for the function key numbered n + 1.
    h.keybook->Form_KeyUp(key::kF1 + 1, 0);
    // The unit is one dot at the last speed set, 22 wpm: 1.2 s / 22, about 54.5 ms.
    EXPECT_EQ(keyed(1'200'000'000ns / 22), plannedElements("T"));
}

// PgUp and PgDn from the start-up speed, each key followed by what the window shows; the
// last speed is the one the line is keyed at.
TEST_F(Keying, SpeedKeysStepTwoWordsPerMinuteAndTheWindowShowsTheSpeed) {
    EXPECT_EQ(h.window->keyingSpeed, "13 wpm");
    struct Press {
        int key;
        const char* shown;
    };
    std::vector<Press> presses = {{key::kPageUp, "15 wpm"}, {key::kPageUp, "17 wpm"},
                                  {key::kPageDown, "15 wpm"}};
    // Each key moves the speed by 2 wpm. From 15, five PgDn presses reach 5 and the sixth is held
    // at the 5 wpm floor.
    for (int i = 0; i < 6; ++i) presses.push_back({key::kPageDown, i < 5 ? nullptr : "5 wpm"});
    // From 5, twenty-two PgUp presses reach 49, the twenty-third is held at 50, and the last two
    // test that 50 is the ceiling.
    for (int i = 0; i < 25; ++i) presses.push_back({key::kPageUp, i < 24 ? nullptr : "50 wpm"});
    h.keybook->menuClicked(Menu::cmmPort1);
    for (const Press& p : presses) {
        h.keybook->Form_KeyDown(p.key, 0);
        h.keybook->Form_KeyUp(p.key, 0);
        if (p.shown) {
            EXPECT_EQ(h.window->keyingSpeed, p.shown);
        }
    }
    EXPECT_EQ(h.keybook->keying().keyerSpeed().swpm, 50);
    h.window->setText(Control::txtF1, "T");
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(keyed(1'200'000'000ns / 50), plannedElements("T"));
    h.keybook->menuClicked(Menu::mnuCWdecrease);
    EXPECT_EQ(h.window->keyingSpeed, "38 wpm");
    h.keybook->menuClicked(Menu::mnu10wpm);
    EXPECT_EQ(h.window->keyingSpeed, "10 wpm");
}

// CWspeed's spacing items: the one in use is greyed out, the speed label names the standard
// spacing, and the line keys the gaps chosen (PARIS then lasts 50 units, not 59).
TEST_F(Keying, TheSpacingMenuChoosesTheGapsBetweenCharactersAndWords) {
    // At start-up table spacing is in use, so its item is greyed out and the standard one is
    // offered.
    EXPECT_FALSE(h.window->isMenuEnabled(Menu::mnuTableSpacing));
    EXPECT_TRUE(h.window->isMenuEnabled(Menu::mnuStandardSpacing));
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "PARIS PARIS");
    const struct {
        Menu item;
        const char* shown;
        Spacing spacing;
    } steps[] = {{Menu::mnuStandardSpacing, "13 wpm, standard spacing", Spacing::Standard},
                 {Menu::mnuTableSpacing, "13 wpm", Spacing::Table}};
    for (const auto& step : steps) {
        h.keybook->menuClicked(step.item);
        EXPECT_EQ(h.window->keyingSpeed, step.shown);
        EXPECT_EQ(h.window->isMenuEnabled(Menu::mnuTableSpacing), step.spacing != Spacing::Table);
        EXPECT_EQ(h.window->isMenuEnabled(Menu::mnuStandardSpacing),
                  step.spacing != Spacing::Standard);
        // Only the levels this send adds are compared, since each pass keys again on the same
        // recording port.
        const std::size_t before = h.serial.levels().size();
        h.keybook->Form_KeyUp(key::kF1, 0);
        ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
        const auto levels = h.serial.levels();
        std::vector<KeyElement> keyed;
        // The expected elements are the per-character plans for the chosen spacing, joined into
        // one sequence.
        for (const CharacterPlan& c : planText("PARIS PARIS", step.spacing))
            keyed.insert(keyed.end(), c.begin(), c.end());
        EXPECT_EQ(recordedElements({levels.begin() + before, levels.end()}, 1'200'000'000ns / 13,
                                   h.keyingClock.now()),
                  keyed);
    }
    // After a speed change, the label still names standard spacing while it is in use.
    h.keybook->menuClicked(Menu::mnuStandardSpacing);
    h.keybook->menuClicked(Menu::mnu25wpm);
    EXPECT_EQ(h.window->keyingSpeed, "25 wpm, standard spacing");
}

// Each way of sending, and the box whose text it keys.
struct SendCase {
    // Each case sets exactly one of key and item.
    const char* name;
    std::optional<int> key;
    std::optional<Menu> item;
    Control source;
    friend void PrintTo(const SendCase& c, std::ostream* os) { *os << c.name; }
};

class Sending : public Keying, public testing::WithParamInterface<SendCase> {};

TEST_P(Sending, KeysACopyOfTheBoxText) {
    h.keybook->menuClicked(Menu::cmmPort1);
    // Typed in lower case, keyed in upper case. The box keeps its own text, which shows a copy was
    // keyed.
    h.window->setText(GetParam().source, "cq de n0call");
    if (GetParam().key) h.keybook->Form_KeyUp(*GetParam().key, 0);
    if (GetParam().item) h.keybook->menuClicked(*GetParam().item);
    EXPECT_EQ(keyed(), plannedElements("CQ DE N0CALL"));
    EXPECT_EQ(h.window->text(GetParam().source), "cq de n0call");
    // The send ends with the key up.
    EXPECT_FALSE(h.serial.dtr());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Sending,
    testing::Values(SendCase{"F1", key::kF1, {}, Control::txtF1},
                    SendCase{"F8", key::kF1 + 7, {}, Control::txtF8},
                    SendCase{"F9", key::kF9, {}, Control::txtCallsign},
                    SendCase{"F10", key::kF10, {}, Control::txtF10},
                    SendCase{"SndF3", {}, Menu::mnuSndF3, Control::txtF3},
                    SendCase{"SndF9", {}, Menu::mnuSndF9, Control::txtCallsign},
                    SendCase{"SndF10", {}, Menu::mnuSndF10, Control::txtF10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keying, F11AndF12KeyNothing) {
    h.keybook->menuClicked(Menu::cmmPort1);
    // kF12 - 1 is F11. Neither key has a message box.
    h.keybook->Form_KeyUp(key::kF12 - 1, 0);
    h.keybook->Form_KeyUp(key::kF12, 0);
    EXPECT_TRUE(keyed().empty());
}

TEST_F(Keying, AFunctionKeyWithNoPortOpenShowsANoticeInTheStatusArea) {
    // Escape, F1 and the Send F2 item run with no port open. Two status notices result, no dialog
    // opens, and stopsend stays 0, unlike Escape with a port open in the next test.
    h.keybook->Form_KeyUp(key::kEscape, 0);
    h.keybook->Form_KeyUp(key::kF1, 0);
    h.keybook->menuClicked(Menu::mnuSndF2);
    EXPECT_TRUE(keyed().empty());
    EXPECT_EQ(h.window->statusTexts.size(), 2u);
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.keybook->keying().stopsend(), 0);
}

TEST_F(Keying, EscapeWhileIdleIsClearedByTheNextFunctionKey) {
    h.keybook->menuClicked(Menu::cmmPort1);
    // Escape while idle sets stopsend to 1. The next function key clears it before keying, so the
    // whole message goes out.
    h.keybook->Form_KeyUp(key::kEscape, 0);
    EXPECT_EQ(h.keybook->keying().stopsend(), 1);
    h.window->setText(Control::txtF4, "UR CALL?");
    h.keybook->Form_KeyUp(key::kF1 + 3, 0);
    EXPECT_EQ(h.keybook->keying().stopsend(), 0);
    EXPECT_EQ(keyed(), plannedElements("UR CALL?"));
}

TEST_F(Keying, EscapeDuringAMessageLeavesTheBoxAsItWas) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "CQ CQ");
    int switches = 0;
    h.serial.onDtr = [&](const FakeSerialLine::Level&) {
        // C is dah-dit-dah-dit, eight switches, so the tenth switch lies in Q's first dah. "CQ" in
        // full is expected: the character under way is finished and the rest is dropped.
        if (switches++ == 9) h.keybook->keying().keyer().stop();  // inside the Q
    };
    h.keybook->Form_KeyUp(key::kF1, 0);
    EXPECT_EQ(keyed(), plannedElements("CQ"));
    EXPECT_EQ(h.window->text(Control::txtF1), "CQ CQ");
}

// The call, then the report, as an operator answers a station: F2 pressed while F9 is
// still keying waits for the call instead of cutting into it.
TEST_F(Keying, F9ThenF2KeyTheCallAndThenTheReport) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtCallsign, "K4ABC");
    h.window->setText(Control::txtF2, "599");
    // pressed limits the hook to one F2 press, made at the first key-down of the call. The
    // expected "K4ABC 599" shows F2 waits for the call and is keyed after a word gap.
    h.serial.onDtr = [&, pressed = false](const FakeSerialLine::Level&) mutable {
        if (!pressed) h.keybook->Form_KeyUp(key::kF1 + 1, 0);  // inside the K
        pressed = true;
    };
    h.keybook->Form_KeyUp(key::kF9, 0);
    EXPECT_EQ(keyed(), plannedElements("K4ABC 599"));
}

// Memories with macros take the boxes as they stand when the key is pressed and the
// registration (N0CALL, chapter 012, JOE); F9 keys the call box as it is.
struct MacroSend {
    const char* name;
    const char* memory;
    const char* call;
    const char* keyed;
    friend void PrintTo(const MacroSend& c, std::ostream* os) { *os << c.name; }
};

class SendingMacros : public Keying, public testing::WithParamInterface<MacroSend> {};

TEST_P(SendingMacros, KeyTheValuesOfTheMoment) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF2, GetParam().memory);
    h.window->setText(Control::txtCallsign, GetParam().call);
    // The report box feeds {RST} and the name box feeds {NAME}. The Reply case turns them into 579
    // and ANN.
    h.window->setText(Control::txtYears, "579");
    h.window->setText(Control::txtName, "ANN");
    h.keybook->Form_KeyUp(key::kF1 + 1, 0);
    EXPECT_EQ(keyed(), plannedElements(GetParam().keyed));
    EXPECT_EQ(h.window->text(Control::txtF2), GetParam().memory);
    // A message whose macros all expand gives no status notice.
    EXPECT_TRUE(h.window->statusTexts.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Memories, SendingMacros,
    testing::Values(
        MacroSend{"Exchange", "{CALL} 599 {MYCHAPTER} {MYNAME}", "K4ABC", "K4ABC 599 012 JOE"},
        MacroSend{"Reply", "{NAME} TU {RST} DE {MYCALL}", "K4ABC", "ANN TU 579 DE N0CALL"},
        MacroSend{"SlashedZeroKeyedAsZero", "{CALL}", "K\xD8""ABC", "K0ABC"}),
    [](const auto& info) { return std::string(info.param.name); });

// A memory box edited by hand is not checked as CW/IN checks: what cannot be keyed is left
// out, alone and with one of its blanks, and the status line says so; the exchange is not
// keyed for a call box with no call.
struct HandEdited {
    const char* name;
    const char* memory;  // F3
    const char* call;
    const char* keyed;
    const char* status;
    friend void PrintTo(const HandEdited& c, std::ostream* os) { *os << c.name; }
};

class HandEditedMemory : public Keying, public testing::WithParamInterface<HandEdited> {};

TEST_P(HandEditedMemory, KeysWhatItCanAndSaysWhatNot) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF3, GetParam().memory);
    h.window->setText(Control::txtCallsign, GetParam().call);
    h.keybook->Form_KeyUp(key::kF1 + 2, 0);
    EXPECT_EQ(keyed(), plannedElements(GetParam().keyed));
    // Exactly one notice is expected for each case, naming what was left out or why nothing was
    // sent.
    EXPECT_EQ(h.window->statusTexts, std::vector<std::string>{GetParam().status});
    EXPECT_EQ(h.window->text(Control::txtF3), GetParam().memory);
}

// The unknown macro drops "{RTS}" with one of its blanks, so "TU {RTS} 73" keys "TU 73". A box
// holding only blanks counts as empty, and a lower-case {call} is still treated as {CALL}.
INSTANTIATE_TEST_SUITE_P(
    Memories, HandEditedMemory,
    testing::Values(
        HandEdited{"UnknownMacro", "TU {RTS} 73", "K4ABC", "TU 73",
                   "{RTS} is no macro Keybook knows and was left out of the message."},
        HandEdited{"UnpairedOpeningBrace", "{CALL TU {MYCALL} 73", "K4ABC", "TU N0CALL 73",
                   "{CALL has a brace without its partner and was left out of the message."},
        HandEdited{"UnpairedClosingBrace", "{CALL} RST} 73", "K4ABC", "K4ABC RST 73",
                   "RST} has a brace without its partner and was left out of the message."},
        HandEdited{"EmptyCallBox", "{CALL} 599", "", "",
                   "F3 holds {CALL} and the call box is empty: nothing was sent."},
        HandEdited{"BlankCallBox", "TU {call}", "   ", "",
                   "F3 holds {CALL} and the call box is empty: nothing was sent."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keying, F9KeysTheCallBoxEvenWhenItLooksLikeAMacro) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtCallsign, "{MYCALL}");
    h.keybook->Form_KeyUp(key::kF9, 0);
    // F9 expands no macro: "{MYCALL}" is keyed as the letters MYCALL, not as the registered
    // N0CALL.
    EXPECT_EQ(keyed(), plannedElements("MYCALL"));
}

// The call box corrected after the call went out (by F9 or a {CALL} message) and before
// the contact is logged: the next message that carries the exchange (F2, or one holding
// {RST} or {MYCHAPTER}) starts with the corrected call, once. Each step is a key with what
// it keys, "=CALL" typed into the call box, or "log" for the contact entered and logged.
struct Correction {
    const char* name;
    std::vector<std::pair<std::string, std::string>> steps;
    friend void PrintTo(const Correction& c, std::ostream* os) { *os << c.name; }
};

class CallCorrection : public Keying, public testing::WithParamInterface<Correction> {};

TEST_P(CallCorrection, KeysTheCorrectedCallWithTheExchange) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF2, "599");
    h.window->setText(Control::txtF3, "{CALL} TU");
    h.window->setText(Control::txtF4, "UR CALL?");
    h.window->setText(Control::txtF5, "TU {MYCHAPTER}");
    // Step names map to key codes. F3 and F5 hold a macro, F4 carries no exchange, and F2 is the
    // bare report.
    const std::map<std::string, int> keys = {
        {"F9", key::kF9}, {"F2", key::kF1 + 1}, {"F3", key::kF1 + 2}, {"F4", key::kF1 + 3},
        {"F5", key::kF1 + 4}};
    for (const auto& [step, expected] : GetParam().steps) {
        SCOPED_TRACE(step);
        // A lone "=" empties the call box.
        if (step.starts_with("=")) {
            h.window->setText(Control::txtCallsign, step.substr(1));
        } else if (step == "log") {
            h.fillEntry("K4ABD", "59", "59", "042");
            h.pressInsert();
            // An emptied call box is how the test knows the contact went into the log. Otherwise
            // later steps would test the wrong case.
            ASSERT_EQ(h.window->text(Control::txtCallsign), "") << "the contact was not logged";
        } else {
            const std::size_t before = h.serial.levels().size();
            h.keybook->Form_KeyUp(keys.at(step), 0);
            ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
            const auto levels = h.serial.levels();
            EXPECT_EQ(recordedElements({levels.begin() + before, levels.end()},
                                       1'200'000'000ns / 13, h.keyingClock.now()),
                      plannedElements(expected))
                << "expected " << expected;
        }
    }
}

// In AfterF9, K4ABD went out by F9 and the box was then corrected to K4ABC. The first F2 keys
// "K4ABC 599" and the second only "599", because the correction is sent once.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallCorrection,
    testing::Values(
        Correction{"AfterF9", {{"=K4ABD", ""}, {"F9", "K4ABD"}, {"=K4ABC", ""},
                               {"F2", "K4ABC 599"}, {"F2", "599"}}},
        Correction{"AfterACallMessage", {{"=K4ABD", ""}, {"F3", "K4ABD TU"}, {"=K4ABC", ""},
                                         {"F5", "K4ABC TU 012"}}},
        Correction{"NotForAnUnchangedCall", {{"=K4ABC", ""}, {"F9", "K4ABC"}, {"F2", "599"}}},
        Correction{"AMessageWithoutTheExchangeLeavesItForTheNext",
                   {{"=K4ABD", ""}, {"F9", "K4ABD"}, {"=K4ABC", ""}, {"F4", "UR CALL?"},
                    {"F2", "K4ABC 599"}}},
        Correction{"ACallMessageCarriesTheCorrectionItself",
                   {{"=K4ABD", ""}, {"F9", "K4ABD"}, {"=K4ABC", ""}, {"F3", "K4ABC TU"},
                    {"F2", "599"}}},
        Correction{"NotOnceTheContactIsLogged",
                   {{"=K4ABD", ""}, {"F9", "K4ABD"}, {"log", ""}, {"=K4ABC", ""}, {"F2", "599"}}},
        Correction{"NotWithTheCallBoxEmptied",
                   {{"=K4ABD", ""}, {"F9", "K4ABD"}, {"=", ""}, {"F2", "599"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Auto-CQ keys F1, and once it has ended starts the pause; the pause's end keys F1 again.
// Whatever the operator does next ends it: the pause's timer stops and a late tick keys
// nothing more.
struct AutoCqStop {
    const char* name;
    std::function<void(Keybook&)> act;
    const char* keyedAfter;  // what the action itself keys
    friend void PrintTo(const AutoCqStop& c, std::ostream* os) { *os << c.name; }
};

class AutoCq : public Keying, public testing::WithParamInterface<AutoCqStop> {};

TEST_P(AutoCq, RepeatsF1AfterThePauseUntilTheOperatorActs) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "E");
    h.window->setText(Control::txtF2, "T");
    h.keybook->menuClicked(Menu::mnuAutoCq);
    // Each pass expects one "E" more, two levels per dot. One posted end of send starts the AutoCq
    // timer at the default 3000 ms. The tick on the first pass keys F1 a second time.
    for (int calls = 1; calls <= 2; ++calls) {
        ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
        EXPECT_EQ(h.serial.levels().size(), 2u * calls);
        EXPECT_EQ(h.window->runPosted(), 1);
        ASSERT_TRUE(h.window->isTimerRunning(TimerId::AutoCq));
        EXPECT_EQ(h.window->timerInterval(TimerId::AutoCq), 3000);
        if (calls == 1) h.keybook->timerTick(TimerId::AutoCq);
    }
    GetParam().act(*h.keybook);
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::AutoCq));
    EXPECT_FALSE(h.keybook->keying().autoCqRunning());
    // A tick that arrives after the stop must key nothing and must not restart the timer.
    h.keybook->timerTick(TimerId::AutoCq);
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    h.window->runPosted();
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::AutoCq));
    // Key-downs only: Disable Port also releases the line once more.
    auto downs = [](const auto& elements) {
        return std::count_if(elements.begin(), elements.end(), [](const auto& e) { return e.down; });
    };
    // Two key-downs come from the two auto-CQ calls. The rest come only from what the stopping
    // action keys itself.
    EXPECT_EQ(downs(h.serial.levels()), 2 + downs(plannedElements(GetParam().keyedAfter)));
}

// Typing in any entry box, Escape, a function key, the Auto-CQ item again, Disable Port or typing
// in the send text each end auto-CQ. F1, F2 and the typed 't' then key their own text.
INSTANTIATE_TEST_SUITE_P(
    Stops, AutoCq,
    testing::Values(
        AutoCqStop{"TypingACall", [](Keybook& k) { k.keyPress(Control::txtCallsign, 'K'); }, ""},
        AutoCqStop{"TypingAName", [](Keybook& k) { k.keyPress(Control::txtName, 'A'); }, ""},
        AutoCqStop{"TypingAChapter", [](Keybook& k) { k.keyPress(Control::txtChapter, '1'); }, ""},
        AutoCqStop{"TypingTheReport", [](Keybook& k) { k.keyPress(Control::txtYears, '5'); }, ""},
        AutoCqStop{"TypingTheReportReceived",
                   [](Keybook& k) { k.keyPress(Control::txtRptRcv, '5'); }, ""},
        AutoCqStop{"TypingAComment", [](Keybook& k) { k.keyPress(Control::txtComment, 'X'); }, ""},
        AutoCqStop{"Escape", [](Keybook& k) { k.Form_KeyUp(key::kEscape, 0); }, ""},
        AutoCqStop{"F2", [](Keybook& k) { k.Form_KeyUp(key::kF1 + 1, 0); }, "T"},
        AutoCqStop{"F1", [](Keybook& k) { k.Form_KeyUp(key::kF1, 0); }, "E"},
        AutoCqStop{"TheMenuItemAgain", [](Keybook& k) { k.menuClicked(Menu::mnuAutoCq); }, ""},
        AutoCqStop{"DisablePort", [](Keybook& k) { k.menuClicked(Menu::mnudisablePort); }, ""},
        AutoCqStop{"TypingInSendText", [](Keybook& k) { k.keying().sendTextTyped('t'); }, "T"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keying, AutoCqPauseTakesWholeSecondsFromOneToSixty) {
    // A refused answer keeps the last accepted pause, here 5 s, until "60" is accepted as 60 s.
    const std::pair<const char*, int> answers[] = {{"5", 5000}, {"0", 5000},  {"61", 5000},
                                                   {"2x", 5000}, {"", 5000},  {"60", 60000}};
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "E");
    for (auto [typed, pause] : answers) {
        h.dialogs.clear();
        h.dialogs.answerInput(std::string(typed));
        h.keybook->menuClicked(Menu::mnuAutoCqPause);
        // An accepted answer gives only the input dialog. For "0", "61", "2x" and "" the value
        // atoi gives times 1000 differs from the expected 5000, so a second dialog, the refusal,
        // is expected.
        EXPECT_EQ(h.dialogs.shown().size(), pause == std::atoi(typed) * 1000 ? 1u : 2u) << typed;
        // Auto-CQ is started to read the interval the timer gets, then stopped so the next answer
        // starts from idle.
        h.keybook->menuClicked(Menu::mnuAutoCq);
        ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
        h.window->runPosted();
        EXPECT_EQ(h.window->timerInterval(TimerId::AutoCq), pause) << typed;
        h.keybook->menuClicked(Menu::mnuAutoCq);
    }
}

// The pause the auto-CQ waits after a call, as the timer is set once F1 has ended.
int autoCqPauseMs(Harness& h) {
    h.keybook->menuClicked(Menu::cmmPort1);
    h.window->setText(Control::txtF1, "E");
    h.keybook->menuClicked(Menu::mnuAutoCq);
    EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    h.window->runPosted();
    const int pause = h.window->timerInterval(TimerId::AutoCq);
    h.keybook->menuClicked(Menu::mnuAutoCq);
    return pause;
}

TEST_F(Keying, TheAutoCqPauseIsKeptForTheNextStart) {
    h.dialogs.answerInput("7");
    h.keybook->menuClicked(Menu::mnuAutoCqPause);
    // The accepted pause is stored as whole seconds on one line.
    EXPECT_EQ(h.folder.read("KeybookAutoCq.txt"), "7\r\n");
    h.dialogs.answerInput("0");  // refused: the kept pause stays
    h.keybook->menuClicked(Menu::mnuAutoCqPause);
    EXPECT_EQ(h.dialogs.texts().back(),
              "The pause must be a whole number of seconds from 1 to 60; it stays 7 s.");
    EXPECT_EQ(h.folder.read("KeybookAutoCq.txt"), "7\r\n");

    // After a reload the stored 7 is read back as a 7000 ms timer interval.
    h.reload();
    EXPECT_EQ(autoCqPauseMs(h), 7000);
}

// Whatever the file holds, Keybook starts without a word and pauses 3 s.
TEST(AutoCqPauseFile, AMissingOrDamagedOneMeansThreeSeconds) {
    using namespace std::string_literals;
    // Covers a missing file, an empty one, a blank line, text, numbers outside 1 to 60, a
    // negative, trailing letters, extra fields, a number too long for any integer, and raw bytes.
    const std::optional<std::string> stored[] = {
        std::nullopt, "", "\r\n", "x\r\n", "0\r\n", "61\r\n", "-5\r\n", "5x\r\n",
        "\"\",7\r\n", "99999999999999999999\r\n", "\xff\xfe\x00\x01"s};
    for (const std::optional<std::string>& bytes : stored) {
        // A fresh harness for each content, so no pause read earlier carries over.
        Harness fresh;
        fresh.seedRegistered();
        if (bytes) fresh.folder.write("KeybookAutoCq.txt", *bytes);
        fresh.load();
        EXPECT_TRUE(fresh.dialogs.shown().empty()) << bytes.value_or("missing");
        EXPECT_EQ(autoCqPauseMs(fresh), 3000) << bytes.value_or("missing");
    }
}

TEST_F(Keying, APauseThatCannotBeSavedIsUsedUntilKeybookEnds) {
    h.files.failWritesTo.insert("KeybookAutoCq.txt");
    h.dialogs.answerInput("9");
    h.keybook->menuClicked(Menu::mnuAutoCqPause);
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    // Only the fixed start of the message is checked. The reason inside the brackets is not.
    EXPECT_EQ(h.dialogs.shown()[1].text.substr(0, 30), "The pause could not be saved (");
    EXPECT_NE(h.dialogs.shown()[1].text.find("It is used until Keybook ends."), std::string::npos);
    EXPECT_EQ(h.dialogs.shown()[1].icon, Icon::Exclamation);
    // The failed save leaves no file behind, and the pause still applies for this run.
    EXPECT_FALSE(h.folder.exists("KeybookAutoCq.txt"));
    EXPECT_EQ(autoCqPauseMs(h), 9000);
}

TEST_F(Keying, AutoCqWithNoPortOpenSaysSoAndKeysNothing) {
    h.keybook->menuClicked(Menu::mnuAutoCq);
    EXPECT_FALSE(h.keybook->keying().autoCqRunning());
    EXPECT_EQ(h.window->statusTexts,
              std::vector<std::string>{"No keying port open: choose SetPort to send CW."});
    EXPECT_TRUE(keyed().empty());
}

TEST_F(Keying, ExitClosesThePort) {
    h.keybook->menuClicked(Menu::cmmPort1);
    // The exit question is answered Yes before the click that asks it.
    h.dialogs.answerYes("Exit Keybook?");
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.serial.openPort(), 0);
    EXPECT_EQ(h.app.endRequests, 1);
}

TEST_F(Keying, ADoubleQuoteCannotBeTypedIntoAMessage) {
    h.window->setText(Control::txtF5, "");
    // The quotes are dropped as they are typed, not later when a message is sent.
    h.type(Control::txtF5, "UR \"NR\"?");
    EXPECT_EQ(h.window->text(Control::txtF5), "UR NR?");
}

// The CW/IN menu and the file of messages.
struct CwMemories : Keying {
    // Nine quoted fields on one line: F1 to F8, then F10, which is empty here.
    static constexpr const char* kStored =
        R"("DE N0CALL K","599","NAME IS JOE","UR CALL?","UR NR?","UR NAME?","GL CUL 73 K","DE N0CALL K","")"
        "\r\n";
    // The answers are set before the menu click that asks both questions: the text, then whether
    // to save.
    void enter(Menu item, const char* text, bool save) {
        h.dialogs.answerInput(text);
        save ? h.dialogs.answerYes("save this message?") : h.dialogs.answerNo("save this message?");
        h.keybook->menuClicked(item);
    }
};

TEST_F(CwMemories, EnteringAMessageAsksAndSavesAllNineOnOneLine) {
    // "599" is set only in the box, yet it appears in the saved line. So a save writes the current
    // text of all nine boxes, not only the one entered.
    h.window->setText(Control::txtF2, "599");
    enter(Menu::mnuF10input, "tu, 73", true);
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "Type info for F10 Buffer:");
    EXPECT_EQ(h.dialogs.shown()[0].title, "F10 CW Buffer");
    EXPECT_EQ(h.dialogs.shown()[1].text, "Do you wish to save this message?");
    EXPECT_EQ(h.dialogs.shown()[1].title, "Save CW Message");
    EXPECT_EQ(h.dialogs.shown()[1].icon, Icon::Question);
    EXPECT_EQ(h.folder.read("CWBuffRecord.txt"),
              R"("DE N0CALL K","599","NAME IS JOE","UR CALL?","UR NR?","UR NAME?","GL CUL 73 K","DE N0CALL K","tu, 73")"
              "\r\n");

    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF10), "tu, 73");
    EXPECT_EQ(h.window->text(Control::txtF1), "DE N0CALL K");
}

TEST_F(CwMemories, NoKeepsTheFileUntilALaterYesSavesBoth) {
    h.folder.write("CWBuffRecord.txt", kStored);
    // No changes the box but leaves the file. The later Yes writes both F3 and F7, as the reload
    // shows.
    enter(Menu::mnuF3, "NAME IS ANN", false);
    EXPECT_EQ(h.window->text(Control::txtF3), "NAME IS ANN");
    EXPECT_EQ(h.folder.read("CWBuffRecord.txt"), kStored);

    enter(Menu::mnuF7, "73", true);
    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF3), "NAME IS ANN");
    EXPECT_EQ(h.window->text(Control::txtF7), "73");
}

TEST_F(CwMemories, EmptyInputOrCancelKeepsTheOldText) {
    // Empty input, Cancel, a lone quote and two quotes. Quotes are dropped, so the last two leave
    // nothing and are treated like empty input.
    for (std::optional<std::string> answer :
         {std::optional<std::string>(""), std::optional<std::string>(),
          std::optional<std::string>("\""), std::optional<std::string>("\"\"")}) {
        h.dialogs.clear();
        h.dialogs.answerInput(answer);
        h.keybook->menuClicked(Menu::mnuF1);
        EXPECT_EQ(h.dialogs.texts().back(), "You did not type anything or pressed cancel.");
        EXPECT_EQ(h.window->text(Control::txtF1), "DE N0CALL K");
    }
    EXPECT_FALSE(h.folder.exists("CWBuffRecord.txt"));
}

TEST_F(CwMemories, AMacroIsSavedAsTypedAndReadBack) {
    enter(Menu::mnuF2, "{CALL} 599 {MYCHAPTER} {MYNAME}", true);
    EXPECT_EQ(h.folder.read("CWBuffRecord.txt"),
              R"("DE N0CALL K","{CALL} 599 {MYCHAPTER} {MYNAME}","NAME IS JOE","UR CALL?","UR NR?","UR NAME?","GL CUL 73 K","DE N0CALL K","")"
              "\r\n");
    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF2), "{CALL} 599 {MYCHAPTER} {MYNAME}");
}

TEST_F(CwMemories, AnUnknownMacroOrAnUnpairedBraceIsRefusedAndTheMemoryKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"{CALL} {RTS} {MYCALL}", "{RTS} is no macro Keybook knows"},
        {"{CALL 599 {MYCALL}", "{CALL has a brace without its partner"},
        {"{CALL} 599} {MYCALL}", "599} has a brace without its partner"}};
    for (const auto& [typed, fault] : cases) {
        h.dialogs.clear();
        h.dialogs.answerInput(typed);
        h.keybook->menuClicked(Menu::mnuF2);
        // The input dialog, then the refusal.
        ASSERT_EQ(h.dialogs.shown().size(), 2u);
        EXPECT_EQ(h.dialogs.shown()[1].text,
                  std::string(fault) +
                      ", so the F2 message was not changed. A message may hold {CALL} {MYCALL} "
                      "{MYNAME} {MYCHAPTER} {RST} {NAME}.");
        EXPECT_EQ(h.dialogs.shown()[1].icon, Icon::Exclamation);
        // F2 keeps its start-up text "59", and no file is written.
        EXPECT_EQ(h.window->text(Control::txtF2), "59");
    }
    EXPECT_FALSE(h.folder.exists("CWBuffRecord.txt"));
}

TEST_F(CwMemories, ADoubleQuoteInTheInputIsDropped) {
    enter(Menu::mnuF4, "UR \"CALL\"?", true);
    EXPECT_EQ(h.window->text(Control::txtF4), "UR CALL?");
    h.reload();
    EXPECT_EQ(h.window->text(Control::txtF4), "UR CALL?");
    // F5 keeps its start-up text after the reload, so saving F4 rewrote only F4's field with new
    // text.
    EXPECT_EQ(h.window->text(Control::txtF5), "UR NR?");
}

}  // namespace
}  // namespace keybook::test
