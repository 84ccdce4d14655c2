// Fast Entry on the window logic: Enter does the next step, routine slips go to the status
// line instead of message boxes, and with a keying port open in CW each step keys its
// message. Off, Enter in the call box still asks for Tab in a box, as the entry always did.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/session/registration.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

// Records what the window hands the keyer; it is idle unless the test says it is keying.
struct Sent {
    // Every non-empty text handed to send, in order.
    std::vector<std::string> messages;
    // How many times stop was called.
    int stops = 0;
    // What waitUntilIdle reports: false while true. The test sets it to stand for keying in
    // progress.
    bool busy = false;
};

// Only send, stop, waitUntilIdle and the port flag do anything here; the typed-character calls
// accept and report nothing lost.
class RecordingKeyer : public KeyerOutput {
public:
    explicit RecordingKeyer(std::shared_ptr<Sent> sent) : sent_(std::move(sent)) {}
    void send(std::string_view text) override {
        // Empty texts are not recorded, so messages lists only what was actually keyed.
        if (!text.empty()) sent_->messages.emplace_back(text);
    }
    bool sendTyped(unsigned char) override { return true; }
    bool takeBackTyped() override { return false; }
    // Stopping also clears busy, so once Escape has stopped the keying the keyer reads as idle.
    std::size_t stop() override {
        ++sent_->stops;
        sent_->busy = false;
        return 0;
    }
    int16_t stopsend() const override { return 0; }
    void setUnit(std::chrono::nanoseconds) override {}
    void setSpacing(Spacing s) override { spacing_ = s; }
    Spacing spacing() const override { return spacing_; }
    // Opening always succeeds, and closing returns true after clearing the flag.
    bool openPort(int) override { return open_ = true; }
    bool closePort() override { return !(open_ = false); }
    bool portOpen() const override { return open_; }
    void onLineFailure(std::function<void()>) override {}
    std::size_t takeTypedLost() override { return 0; }
    void onIdle(std::function<void()>) override {}
    // Returns immediately: idle unless the test has set busy.
    bool waitUntilIdle(std::chrono::milliseconds) override { return !sent_->busy; }

private:
    std::shared_ptr<Sent> sent_;
    Spacing spacing_ = Spacing::Table;
    bool open_ = false;
};

constexpr int kEnter = key::kEnter;

class FastEntry : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        // The history supplies K3ZA for the hit tests, and the seeded log contact W2OP on 20 and
        // PHN makes that call a dupe.
        h.folder.write("cvhistory.txt", "\"K3ZA\",\"011\",\"ZED\"\r\n");
        h.folder.write("cvqsolog.txt", QsoRecord::fromFields({"W2OP", "59", "59", "017", "BOB", "20", "PHN",
                                                              "12/06/2026", "14:00", ""})
                                               .toLine() +
                                           "\r\n");
        // Fast Entry is read from this file when the Keybook loads, which is why it is written
        // before the reload.
        h.folder.write("KeybookFastEntry.txt", "\"ON\"\r\n");
        // The lambda captures the shared record by value, so every keyer the harness builds writes
        // into the one the fixture reads.
        h.makeKeyer = [sent = sent] { return std::make_unique<RecordingKeyer>(sent); };
        h.clock.time = {2026, 12, 7, 10, 30, 0};
        h.reload();  // a Keybook with the recording keyer
        // One tick fills the date and time boxes from the clock; without it a contact would have
        // no date or time to log.
        h.keybook->timerTick(TimerId::Timer1);  // the date and time boxes
        ASSERT_TRUE(h.keybook->fastEntry());
    }
    // Sends Enter to whichever box has the focus, so a box must have it.
    void enter() { h.keybook->keyPress(*h.window->focused(), kEnter); }
    void escape() { h.keybook->Form_KeyUp(key::kEscape, 0); }
    std::string logged() const {
        const std::string log = h.folder.read("cvqsolog.txt");
        // Everything after the seeded contact's CRLF; this is an empty string when nothing new was
        // logged.
        return log.substr(log.find("\r\n") + 2);  // after the earlier contact
    }
    std::string lastStatus() const {
        return h.window->statusTexts.empty() ? "" : h.window->statusTexts.back();
    }
    // Choosing port 1 also has to switch the window to CW. F1 to F3 become the CQ, exchange and
    // thanks messages, and {MYCHAPTER} is expected to key as the own chapter 012.
    void cwPortOpen() {
        h.keybook->menuClicked(Menu::cmmPort1);
        ASSERT_EQ(h.window->mode(), Mode::Cw);
        h.window->setText(Control::txtF1, "CQ TEST");
        h.window->setText(Control::txtF2, "599 {MYCHAPTER}");
        h.window->setText(Control::txtF3, "TU");
    }

    Harness h;
    std::shared_ptr<Sent> sent = std::make_shared<Sent>();
};

TEST_F(FastEntry, AHistoryHitIsLoggedWithCallEnterEnter) {
    h.keys("K3ZA");
    // The first Enter checks the call and fills the chapter and name from the history; the second
    // Enter logs the contact.
    enter();
    EXPECT_EQ(h.window->text(Control::txtChapter), "011");
    EXPECT_EQ(h.window->text(Control::txtName), "ZED");
    enter();
    EXPECT_EQ(logged(), QsoRecord::fromFields({"K3ZA", "59", "59", "011", "ZED", "20", "PHN",
                                               "12/07/2026", "15:30", ""}).toLine() + "\r\n");
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(FastEntry, ANewStationGoesToEachBoxThatNeedsTyping) {
    h.keys("N1NEW");
    enter();
    // With nothing known about the station, the first Enter stops in the chapter box with the
    // phone default 59 already in the report.
    EXPECT_EQ(h.window->focused(), Control::txtChapter);
    EXPECT_EQ(h.window->text(Control::txtYears), "59");
    h.keys("42");
    enter();
    EXPECT_EQ(h.window->text(Control::txtChapter), "042");  // checked on the way out
    EXPECT_EQ(h.window->focused(), Control::txtName);
    h.keys("NED");
    enter();
    EXPECT_NE(logged().find("\"N1NEW   \",\"59  \",\"59  \",\"042\",\"NED    \""), std::string::npos) << logged();
    // Two contacts: the seeded one and this one.
    EXPECT_EQ(h.keybook->counters().ttot, 2);
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(FastEntry, ADupeIsToldAndLoggedMarkedWithoutAQuestion) {
    h.keys("W2OP");
    enter();
    // The dupe is reported on the status line instead of in a yes/no box.
    EXPECT_NE(lastStatus().find("W2OP is a DUPE on this band and mode"), std::string::npos) << lastStatus();
    EXPECT_EQ(h.window->text(Control::txtComment), "DUPE");
    enter();
    EXPECT_NE(logged().find("\"DUPE\""), std::string::npos) << logged();
    // The DUPE contact is logged, but the total stays at the seeded contact alone.
    EXPECT_EQ(h.keybook->counters().ttot, 1);  // not counted
    EXPECT_TRUE(h.dialogs.shown().empty());
}

struct Slip {
    const char* name;
    const char* call;
    const char* chapter;  // typed in the chapter box after the first Enter, or nothing
    std::string status;   // what the status line says
    Control cursor;       // where the cursor stays
    const char* kept;     // what that box still holds, selected
};

class FastEntrySlip : public FastEntry, public testing::WithParamInterface<Slip> {};

TEST_P(FastEntrySlip, IsToldInTheStatusLineAndTheValueStaysToBeFixed) {
    const Slip& s = GetParam();
    h.keys(s.call);
    enter();
    // The chapter is typed only for slips that get past the call check.
    if (*s.chapter) {
        h.keys(s.chapter);
        enter();
    }
    EXPECT_EQ(lastStatus(), s.status);
    EXPECT_EQ(h.window->focused(), s.cursor);
    EXPECT_EQ(h.window->text(s.cursor), s.kept);
    EXPECT_TRUE(h.dialogs.shown().empty());
    // A slip must leave the value in place to be fixed, and nothing may be logged.
    EXPECT_EQ(logged(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Slips, FastEntrySlip,
    testing::Values(Slip{"ImplausibleCall", "W12", "", "Invalid Callsign", Control::txtCallsign, "W12"},
                    Slip{"InvalidChapter", "N1NEW", "77", "077 is an invalid Chapter Number",
                         Control::txtChapter, "077"},
                    Slip{"OwnCall", "N0CALL", "", std::string(kOwnCallRefusal),
                         Control::txtCallsign, ""}),
    [](const testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

TEST_F(FastEntry, AMissingFieldIsToldAndTheCursorGoesThere) {
    h.keys("N1NEW");
    enter();
    ASSERT_EQ(h.window->focused(), Control::txtChapter);
    // Insert with the chapter box still empty cannot log; the status line says why, and the cursor
    // stays in the box that is missing.
    h.keybook->Form_KeyDown(key::kInsert, 0);
    EXPECT_EQ(lastStatus(), "You Must complete all Input to Log a Contact");
    EXPECT_EQ(h.window->focused(), Control::txtChapter);
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(FastEntry, EscapeWithNothingKeyedWipesTheEntry) {
    h.keys("K3ZA");
    enter();
    // Nothing is being keyed, so Escape wipes the entry instead of stopping the keyer.
    escape();
    for (Control c : {Control::txtCallsign, Control::txtChapter, Control::txtName})
        EXPECT_EQ(h.window->text(c), "") << controlName(c);
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

TEST_F(FastEntry, InCwEachEnterKeysItsMessageAndEscapeStopsKeyingFirst) {
    cwPortOpen();
    enter();  // the empty call box calls CQ
    EXPECT_EQ(sent->messages, std::vector<std::string>{"CQ TEST"});
    h.keys("K3ZA");
    enter();  // the call checked: the call and the exchange
    // Checking the call keys two messages: the call itself and the F2 exchange with the chapter
    // filled in.
    EXPECT_EQ(sent->messages, (std::vector<std::string>{"CQ TEST", "K3ZA", "599 012"}));
    sent->busy = true;
    // While busy, Escape only stops the keyer and keeps the entry, as the call box shows.
    escape();  // keying: only stopped
    EXPECT_EQ(sent->stops, 1);
    EXPECT_EQ(h.window->text(Control::txtCallsign), "K3ZA");
    enter();  // logs, and thanks
    EXPECT_NE(logged().find("K3ZA"), std::string::npos);
    EXPECT_EQ(sent->messages.back(), "TU");
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(FastEntry, IsKeptInTheDataFolderAndOffEnterAsksForTabAsAlways) {
    h.keybook->menuClicked(Menu::mnuFastEntry);
    EXPECT_FALSE(h.keybook->fastEntry());
    // Turning Fast Entry off rewrites the file, and after the reload it has to stay off.
    EXPECT_EQ(h.folder.read("KeybookFastEntry.txt"), "\"OFF\"\r\n");
    h.reload();
    ASSERT_FALSE(h.keybook->fastEntry());
    h.keys("W2OP");
    h.keybook->keyPress(Control::txtCallsign, kEnter);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You must press TAB to change Input Boxes"});
    // The No is queued for the dupe question, which the Tab after the Enter raises as a message
    // box.
    h.dialogs.answerNo("is a Dupe this Band & Mode");
    h.tab();
    EXPECT_EQ(h.dialogs.texts().size(), 2u);  // the dupe question is a box again
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");  // No dropped the entry
}

}  // namespace
}  // namespace keybook::test
