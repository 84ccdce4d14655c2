// Send Text on a recording port and the fake keying clock: what the operator types there is
// keyed as it comes, and the window shows only what went, or is going, on the air.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "support/harness.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNoPort = "No keying port open: choose SetPort to send CW.";

struct SendText : testing::Test {
    Harness h;
    FakeSendTextWindow& window;
    SendText() : window((h.seedRegistered(), h.load(), h.window->sendText)) {}
    void openPortAndWindow() {
        h.keybook->menuClicked(Menu::cmmPort1);
        h.keybook->menuClicked(Menu::mnuSendText);
    }
    // Typed while the keying thread is held at its start: all of it waits to be keyed.
    void typeAhead(const std::string& text) {
        h.keyingClock.hold();
        for (char c : text) h.keybook->keying().sendTextTyped(static_cast<unsigned char>(c));
    }
    std::vector<KeyElement> keyed() {
        h.keyingClock.release();
        EXPECT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
        return recordedElements(h.serial.levels(), 1'200'000'000ns / 13, h.keyingClock.now());
    }
};

TEST_F(SendText, WithNoPortOpenTheWindowSaysSoAndKeysNothing) {
    h.keybook->menuClicked(Menu::mnuSendText);
    EXPECT_EQ(window.opened, 1);
    EXPECT_EQ(window.statusTexts, std::vector<std::string>{kNoPort});
    typeAhead("cq");
    EXPECT_EQ(window.text, "");
    EXPECT_EQ(window.beeps, 2);
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{kNoPort, kNoPort, kNoPort}));
    EXPECT_TRUE(keyed().empty());
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(SendText, TypedCharactersAreKeyedAsOneTextAndShownInCapitals) {
    openPortAndWindow();
    EXPECT_EQ(window.opened, 1);
    EXPECT_TRUE(window.statusTexts.empty());
    typeAhead("cq de n\xF8" "call");
    EXPECT_EQ(window.text, "CQ DE N\xD8" "CALL");
    EXPECT_EQ(keyed(), plannedElements("CQ DE N\xD8" "CALL"));
    EXPECT_EQ(window.beeps, 0);
}

TEST_F(SendText, ACharacterWithNoMorseFormIsNeitherShownNorKeyedAndSaidSo) {
    openPortAndWindow();
    typeAhead("tu!");
    EXPECT_EQ(window.text, "TU");
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(window.statusTexts, std::vector<std::string>{"! has no Morse form and was not sent."});
    EXPECT_EQ(keyed(), plannedElements("TU"));
}

// Backspace takes back what waits; the character on the air stays, in the air and in the window.
TEST_F(SendText, BackspaceTakesBackOnlyWhatIsNotYetKeyed) {
    openPortAndWindow();
    typeAhead("test");
    h.keybook->keying().sendTextBackspace();
    h.keybook->keying().sendTextBackspace();
    EXPECT_EQ(window.text, "TE");
    EXPECT_EQ(keyed(), plannedElements("TE"));
    EXPECT_EQ(window.beeps, 0);

    h.keybook->keying().sendTextBackspace();
    EXPECT_EQ(window.text, "TE");
    EXPECT_EQ(window.beeps, 1);
    EXPECT_EQ(window.statusTexts,
              std::vector<std::string>{
                  "That character is keyed already: Backspace takes back only what waits."});
}

// Escape (from either window: the Send Text window hands its keying keys to the main
// window's handlers) and Disable Port while the first character is keyed: the window keeps
// only that character.
struct StopCase {
    const char* name;
    std::function<void(Keybook&)> act;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class Stopping : public SendText, public testing::WithParamInterface<StopCase> {
protected:
    // Types "test" and runs `act` on this thread while the keying thread is held inside
    // the first element of the T, as a key from the window lands during a character.
    void insideTheFirstCharacter(const std::function<void()>& act) {
        std::atomic<bool> inside{false};
        h.serial.onDtr = [&, first = true](const FakeSerialLine::Level&) mutable {
            if (first) {
                h.keyingClock.hold();
                inside = true;
            }
            first = false;
        };
        typeAhead("test");
        h.keyingClock.release();
        for (int waited = 0; !inside && waited < 10'000; ++waited) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(inside) << "the first character was never keyed";
        act();
    }
};

TEST_P(Stopping, DropsWhatWaitsFromTheAirAndTheWindow) {
    openPortAndWindow();
    insideTheFirstCharacter([&] { GetParam().act(*h.keybook); });
    h.keyingClock.release();
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    EXPECT_EQ(window.text, "T");
    EXPECT_LE(h.serial.levels().size(), plannedElements("T").size() + 1);
    EXPECT_FALSE(h.serial.dtr());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Stopping,
    testing::Values(StopCase{"Escape", [](Keybook& k) { k.Form_KeyUp(key::kEscape, 0); }},
                    StopCase{"DisablePort", [](Keybook& k) { k.menuClicked(Menu::mnudisablePort); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape lets the character on the air end; what is typed next is a new text after it.
TEST_F(Stopping, EscapeKeysTheCharacterOnTheAirToItsEnd) {
    openPortAndWindow();
    insideTheFirstCharacter([&] {
        h.keybook->Form_KeyUp(key::kEscape, 0);
        h.keybook->keying().sendTextTyped('e');
    });
    EXPECT_EQ(keyed(), plannedElements("T E"));
    EXPECT_EQ(window.text, "TE");
}

// The line failing inside the first character: the port closes, and the window keeps only
// the character that was on the air.
TEST_F(SendText, APortFailureTakesWhatItDroppedOutOfTheWindow) {
    openPortAndWindow();
    h.serial.onDtr = [&](const FakeSerialLine::Level&) { h.serial.switchesFail = true; };
    typeAhead("test");
    h.keyingClock.release();
    ASSERT_TRUE(h.keybook->keying().keyer().waitUntilIdle(10s));
    h.window->runPosted();
    EXPECT_EQ(window.text, "T");
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].icon, Icon::Critical);
    EXPECT_EQ(h.serial.openPort(), 0);
}

// A function key pressed while typed text goes out follows it after a word gap, and what
// is typed next follows the message.
TEST_F(SendText, AMemoryAndTypingTakeTurnsInTheOrderPressed) {
    openPortAndWindow();
    h.window->setText(Control::txtF2, "599");
    typeAhead("k4abc");
    h.keybook->Form_KeyUp(key::kF1 + 1, 0);
    h.keybook->keying().sendTextTyped('t');
    h.keybook->keying().sendTextTyped('u');
    EXPECT_EQ(window.text, "K4ABCTU");
    EXPECT_EQ(keyed(), plannedElements("K4ABC 599 TU"));
}

}  // namespace
}  // namespace keybook::test
