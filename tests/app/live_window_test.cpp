/*
 * Tests the main window's live behaviour through the Harness. Each test seeds a registered
 * install, writes log or chapter files into the temporary folder, loads the app, and then drives
 * menus, timer ticks, focus changes and keystrokes. It checks the window's text, visibility,
 * colours and timers, the dialogs shown, and the counters. The LiveWindow fixture's start() does
 * this setup for most tests, and logLine builds log records in the quoted, padded, CRLF-ended form
 * the app reads back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

// Builds one log record with call K<i>A, reports "59  ", chapter 012 and name "ANN    ", so
// logLine(3, "40 ", "CW ") is K3A on "40 " CW. Band and mode keep the trailing blank the log
// stores, and each record ends in CRLF, so counting '\n' counts records.
std::string logLine(int i, const std::string& band = "20 ", const std::string& mode = "PHN",
                    const std::string& comment = "") {
    return "\"K" + std::to_string(i) + "A\",\"59  \",\"59  \",\"012\",\"ANN    \",\"" + band +
           "\",\"" + mode + "\",\"12/07/2026\",\"15:30 \",\"" + comment + "\"\r\n";
}

class LiveWindow : public testing::Test {
protected:
    // The log must be in the folder before load, because load reads it to set the counters and the
    // recent log. A fatal ASSERT here returns only from start, so a test calling it keeps running
    // after a dialog appears.
    void start(const std::string& log = "") {
        h.seedRegistered();
        h.folder.write("cvqsolog.txt", log);
        h.load();
        ASSERT_TRUE(h.dialogs.shown().empty());
    }
    // Types a contact with 59/59 reports and the given chapter, default 042, and logs it with
    // Insert.
    void logOne(const std::string& call, const std::string& chapter = "042") {
        h.typeContact(call, "59", "59", chapter);
        h.pressInsert();
    }
    Harness h;
};

// Each case builds its own Harness, because the fixture's h is never loaded here. With {9, 9},
// logging makes ten records, but only nine lines show, so the window shows records 2 to 10.
TEST_F(LiveWindow, RecentLogShowsTheLastNineAfterLogging) {
    const std::pair<int, int> cases[] = {{0, 1}, {8, 9}, {9, 9}};  // records before, lines after
    for (auto [before, lines] : cases) {
        Harness fresh;
        std::string log;
        for (int i = 1; i <= before; ++i) log += logLine(i);
        fresh.seedRegistered();
        fresh.folder.write("cvqsolog.txt", log);
        fresh.load();
        fresh.typeContact("W1NEW", "59", "59", "042");
        fresh.pressInsert();
        const std::string shown = fresh.window->text(Control::txtRecentLog);
        // Each recent-log line ends in a newline, so this counts the lines shown.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), lines) << before;
        EXPECT_NE(shown.rfind("W1NEW"), std::string::npos);
        // The oldest line shown is record count - 8.
        if (before == 9) {
            // The first shown line starts with the 18-character date and time prefix "12/07/2026
            // 15:30 ", so its callsign sits at offset 18.
            EXPECT_EQ(shown.find("K1A "), std::string::npos);
            EXPECT_EQ(shown.substr(18, 4), "K2A ");
        }
    }
}

TEST_F(LiveWindow, EmptyLogLeavesTheRecentLogEmpty) {
    start();
    EXPECT_EQ(h.window->text(Control::txtRecentLog), "");
}

// Date, band and mode must survive a clear, while every notice, the prompt timer Timer3 and the
// typed boxes are reset and the cursor goes back to the call box.
TEST_F(LiveWindow, ClearInputEmptiesTheEntryAndKeepsDateBandMode) {
    start();
    h.fillEntry("K1A", "59", "57", "042", "ANN", "hi");
    h.window->setBand(Band::b160);
    h.window->setText(Control::txtNewChap, "new");
    h.window->setVisible(Control::txtNewChap, true);
    h.window->setVisible(Control::txtbonusclaim, true);
    h.window->setTimer(TimerId::Timer3, true, 500);
    h.keybook->ClearInput();
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment,
                      Control::txtNewChap})
        EXPECT_EQ(h.window->text(c), "") << controlName(c);
    EXPECT_EQ(h.window->text(Control::txtDate), "12/07/2026");
    EXPECT_EQ(h.window->text(Control::cboBand), "160");
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
    EXPECT_FALSE(h.window->isVisible(Control::txtbonusclaim));
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer3));
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

// The tick turns 20:30 local into UTC five hours on, so the date crosses into 01/01/2027 at 01:30.
// The totals count two CW records (bands 20 and 40) and one PHN record, each shown right-aligned
// in two characters.
TEST_F(LiveWindow, ClockTickShowsUtcAndTheScore) {
    start(logLine(1, "20 ", "CW ") + logLine(2, "40 ", "CW ") + logLine(3, "20 ", "PHN"));
    h.folder.write("x", "");
    h.clock.time = {2026, 12, 31, 20, 30, 0};
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->text(Control::txtDate), "01/01/2027");
    EXPECT_EQ(h.window->text(Control::txtTime), "01:30");
    EXPECT_EQ(h.window->text(Control::txtTotCWcts), " 2");
    EXPECT_EQ(h.window->text(Control::txtTotPhnCts), " 1");
    EXPECT_EQ(h.window->text(Control::TxtTotDigCont), " 0");
    EXPECT_EQ(h.window->text(Control::txtTotScore), "0");  // no chapters worked yet
    EXPECT_EQ(h.window->text(Control::txtTotChap), " 0");
}

// Three CW and two PHN contacts, with two CW chapters and one phone chapter. The score shown
// depends on which timer ticks: Timer1 while date/time is on, and Timer2 after mnuOFF switches the
// timers over.
TEST_F(LiveWindow, ScoreRulesFollowTheDateTimeMode) {
    std::string log;
    for (int i = 0; i < 3; ++i) log += logLine(i, "20 ", "CW ");
    for (int i = 3; i < 5; ++i) log += logLine(i, "20 ", "PHN");
    h.folder.write("CWchapsworked.txt", "\"001\"\r\n\"002\"\r\n");
    h.folder.write("chapsworked.txt", "\"003\"\r\n");
    start(log);
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->text(Control::txtTotScore), "15");
    h.keybook->menuClicked(Menu::mnuOFF);
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer1));
    EXPECT_TRUE(h.window->isTimerRunning(TimerId::Timer2));
    h.keybook->timerTick(TimerId::Timer2);
    EXPECT_EQ(h.window->text(Control::txtTotScore), "8");
    EXPECT_EQ(h.window->text(Control::txtOChptot), " 2");
}

// With date/time off, the boxes are typed by hand, and the record stores the time padded to six
// characters ("15:30 "). After Insert the cursor returns to the date box, which keeps its date for
// the next contact.
TEST_F(LiveWindow, DateTimeOffTypesByHandAndKeepsTheCursorInTheDateBox) {
    start();
    h.keybook->timerTick(TimerId::Timer1);
    ASSERT_NE(h.window->text(Control::txtDate), "");
    h.keybook->menuClicked(Menu::mnuOFF);
    EXPECT_EQ(h.window->text(Control::txtDate), "");
    EXPECT_EQ(h.window->focused(), Control::txtDate);
    EXPECT_FALSE(h.window->isMenuEnabled(Menu::mnuClear));

    h.keys("12/07/2026");
    h.tab();
    h.keys("15:30");
    h.tab();
    h.typeContact("K1A", "59", "59", "042");
    h.pressInsert();
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("12/07/2026","15:30 ")"), std::string::npos);
    EXPECT_EQ(h.window->focused(), Control::txtDate);
    EXPECT_EQ(h.window->text(Control::txtDate), "12/07/2026");  // kept between contacts

    // Switching back on restores Timer1, the Clear menu and the call box as the starting point.
    h.keybook->menuClicked(Menu::mnuON);
    EXPECT_TRUE(h.window->isTimerRunning(TimerId::Timer1));
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer2));
    EXPECT_TRUE(h.window->isMenuEnabled(Menu::mnuClear));
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

TEST_F(LiveWindow, CallBoxCapitalisesSlashesZerosAndRefusesEnter) {
    start();
    h.type(Control::txtCallsign, "w0abc");
    // The zero becomes the byte \xD8. The literal is split because "\xD8ABC" would be read as one
    // hex escape swallowing A, B and C.
    EXPECT_EQ(h.window->text(Control::txtCallsign), "W\xD8" "ABC");
    h.type(Control::txtCallsign, "\r");
    EXPECT_EQ(h.window->text(Control::txtCallsign), "W\xD8" "ABC");
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You must press TAB to change Input Boxes"});
}

// Moving the focus to the comment box first makes each move into the Years box a real focus
// change, which is what triggers the check. A plausible call replaces whatever is in Years with
// the mode's default report, 59 for phone and 599 for CW and digital, and puts the same report in
// RptRcv.
TEST_F(LiveWindow, ReportBoxGetsTheModesDefaultOrClearsAnImplausibleCall) {
    start();
    const std::pair<Mode, const char*> modes[] = {{Mode::Phone, "59"}, {Mode::Cw, "599"}, {Mode::Digital, "599"}};
    for (auto [mode, report] : modes) {
        h.window->setMode(mode);
        h.window->setFocus(Control::txtComment);
        h.window->setText(Control::txtCallsign, "K1ABC");
        h.window->setText(Control::txtYears, "33");
        h.window->setFocus(Control::txtYears);
        EXPECT_EQ(h.window->text(Control::txtYears), report);
        EXPECT_EQ(h.window->text(Control::txtRptRcv), report);
    }
    // A two-character call such as "K1" is refused on entering Years. The name is cleared and the
    // cursor goes back to the call box.
    h.window->setFocus(Control::txtComment);
    h.window->setText(Control::txtCallsign, "K1");
    h.window->setText(Control::txtName, "ANN");
    h.window->setFocus(Control::txtYears);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"Invalid Callsign"});
    EXPECT_EQ(h.window->text(Control::txtName), "");
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

// Leaving the Years box pads a one-digit report, so "5" becomes "05".
TEST_F(LiveWindow, NumericBoxesRefuseLettersAndPadReports) {
    start();
    h.window->setText(Control::txtCallsign, "K1ABC");
    h.window->setFocus(Control::txtYears);
    h.window->setText(Control::txtYears, "");  // typing replaces the selected default
    h.type(Control::txtYears, "5");
    h.keybook->keyUp(Control::txtYears, '5');
    h.window->setFocus(Control::txtRptRcv);
    EXPECT_EQ(h.window->text(Control::txtYears), "05");

    // A letter in Years or Chapter shows "Invalid Entry", empties the box and keeps the cursor
    // there.
    for (Control box : {Control::txtYears, Control::txtChapter}) {
        h.dialogs.clear();
        h.window->setText(box, "");
        h.type(box, "a");
        h.keybook->keyUp(box, 'A');
        EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"Invalid Entry"}) << controlName(box);
        EXPECT_EQ(h.window->text(box), "");
        EXPECT_EQ(h.window->focused(), box);
    }
}

TEST_F(LiveWindow, ModeCommandsSwitchTheChapterSets) {
    start();
    h.keybook->menuClicked(Menu::mnuDigitalMode);
    EXPECT_EQ(h.window->text(Control::cboMode), "DIG");
    EXPECT_TRUE(h.window->isVisible(Control::lstDigChapsWrk));
    EXPECT_FALSE(h.window->isVisible(Control::lstCWChapswrked));
    h.keybook->menuClicked(Menu::mnuPhoneMode);
    EXPECT_TRUE(h.window->isVisible(Control::lstCWChapswrked));
    EXPECT_FALSE(h.window->isVisible(Control::txtDigChapTot));

    // Setting the mode in the combo and then leaving it must also switch the chapter lists, as the
    // menu does.
    h.window->setMode(Mode::Digital);
    h.window->setFocus(Control::cboMode);
    h.window->setFocus(Control::txtCallsign);
    EXPECT_TRUE(h.window->isVisible(Control::labDigitalChapsWrked));

    const std::pair<Menu, const char*> bands[] = {
        {Menu::mnuBandMode160, "160"}, {Menu::mnuBandMode80, "80"}, {Menu::mnuBandMode40, "40"},
        {Menu::mnuBandMode20, "20"},   {Menu::mnuBandMode15, "15"}, {Menu::mnuBandMode10, "10"}};
    for (auto [menu, band] : bands) {
        h.keybook->menuClicked(menu);
        EXPECT_EQ(h.window->text(Control::cboBand), band);
    }
}

// The blink timer starts only once the prompt is on and the name box is entered afresh. Successive
// ticks recolour the mode combo, then the band combo.
TEST_F(LiveWindow, PromptBlinksTheChoosersFromTheNameBox) {
    start();
    h.window->setFocus(Control::txtName);
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer3));
    h.keybook->menuClicked(Menu::mnupromptON);
    h.window->setFocus(Control::txtComment);
    h.window->setFocus(Control::txtName);
    EXPECT_TRUE(h.window->isTimerRunning(TimerId::Timer3));
    h.keybook->timerTick(TimerId::Timer3);
    EXPECT_EQ(h.window->colors(Control::cboMode), std::make_pair(Rgb{255, 0, 0}, Rgb{0, 255, 0}));
    h.keybook->timerTick(TimerId::Timer3);
    EXPECT_EQ(h.window->colors(Control::cboBand), std::make_pair(Rgb{0, 0, 0}, Rgb{255, 255, 128}));
}

// With counting off, the contact is still written and its new chapter still totalled, but ttot
// stays 0 until counting is back on.
TEST_F(LiveWindow, CountOffLogsAndAddsChaptersButCountsNothing) {
    start();
    h.keybook->menuClicked(Menu::mnuCountOff);
    logOne("K1A");
    EXPECT_NE(h.folder.read("cvqsolog.txt").find("K1A"), std::string::npos);
    EXPECT_EQ(h.keybook->counters().ttot, 0);
    EXPECT_EQ(h.keybook->counters().chptot, 1);
    h.keybook->menuClicked(Menu::mnuCountOn);
    logOne("K2B", "043");
    EXPECT_EQ(h.keybook->counters().ttot, 1);
}

// The records are: K1A 20 CW; K2A "DUPE"; K3A "dupe"; K4A with an empty band; K5A on "17 "; K6A on
// "2  " DIG; and K7A with unpadded fields.
TEST_F(LiveWindow, SetCountersSkipsDupesAndOddBands) {
    start(logLine(1, "20 ", "CW ") + logLine(2, "20 ", "CW ", "DUPE") +
          logLine(3, "20 ", "CW ", "dupe") + logLine(4, "", "PHN") + logLine(5, "17 ", "PHN") +
          logLine(6, "2  ", "DIG") + "\"K7A\",\"59\",\"59\",\"012\",\"ANN\",\"40\",\"PHN\"\r\n");
    const Counters& c = h.keybook->counters();
    // 2 here counts K1A and lowercase "dupe" K3A; only the uppercase "DUPE" record is skipped. The
    // empty band and band 17 have no column. ttot 4 is K1A, K3A, K6A and K7A.
    EXPECT_EQ(c.at(BandColumn::b20, ModeRow::CW), 2);
    EXPECT_EQ(c.at(BandColumn::UV, ModeRow::DIG), 1);
    EXPECT_EQ(c.at(BandColumn::b40, ModeRow::PHN), 1);
    EXPECT_EQ(c.ttot, 4);
    EXPECT_EQ(h.window->text(Control::txtUVDIG), " 1");
    EXPECT_EQ(h.window->text(Control::txtTOTTOT), " 4");
}

TEST_F(LiveWindow, ViewMenuSwitchesTheDisplayArea) {
    start();
    h.keybook->menuClicked(Menu::mnuCounters);
    EXPECT_TRUE(h.window->isVisible(Control::frmCounters));
    EXPECT_FALSE(h.window->isVisible(Control::txtRecentLog));
    h.keybook->menuClicked(Menu::mnuLog);
    EXPECT_FALSE(h.window->isVisible(Control::frmCounters));
    EXPECT_TRUE(h.window->isVisible(Control::txtRecentLog));
}

// 32770 records on 20 PHN push that cell past 32767, the largest int16_t. The counter stops at
// 32767, and a single dialog reports the overflow however many records follow.
TEST_F(LiveWindow, CounterOverflowIsReportedOncePerOperation) {
    std::string log;
    const std::string line = logLine(1);
    // Reserving once keeps the 32770 appends from reallocating repeatedly.
    log.reserve(line.size() * 32770);
    for (int i = 0; i < 32770; ++i) log += line;
    h.seedRegistered();
    h.folder.write("cvqsolog.txt", log);
    h.load();
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "An unexpected error as occurred: \r\nError number: 6\r\nDescription: Overflow\r\n"
              "This error occurred reading the Log to reset counters\r\n");
    EXPECT_EQ(h.keybook->counters().at(BandColumn::b20, ModeRow::PHN), 32767);
}

}  // namespace
}  // namespace keybook::test
