/*
 * Tests logging a contact with Insert. The fixture loads a registered install, sets the clock and
 * ticks Timer1 so the date and time boxes are filled; each test then types or pastes an entry and
 * presses Insert. Checks cover the exact record appended to cvqsolog.txt, the per-mode
 * chapters-worked files, BonusCall.txt, the counters, the recent log and what the entry keeps.
 * Parameterised cases cover refusals and each mode's chapter file. h.files.failAppendsTo makes an
 * append fail with nothing written, and failAfterAppendTo makes it report failure after the bytes
 * land, so the tests can check what Insert keeps, rolls back or still does.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

// Compared byte for byte with the dialog text, so it must match the app's message exactly,
// spelling included.
constexpr const char* kLoggingFailure =
    "An unexpected error has occurred: \r\nError number: 61\r\nDescription: Disk full\r\n"
    "This error occurredd writing QSO to Log\r\n";

class Logging : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        h.clock.time = {2026, 12, 7, 10, 30, 0};  // 15:30 UTC, five hours west
        h.load();
        h.keybook->timerTick(TimerId::Timer1);  // the clock fills the date and time boxes
        ASSERT_TRUE(h.dialogs.shown().empty());
    }

    Harness h;
};

// The record pads the call to eight characters, reports to four, the chapter to three digits ("42"
// becomes "042"), the name to seven and the time to six.
TEST_F(Logging, ContactIsAppendedByteForByteAndTheEntryCleared) {
    h.typeContact("W\xD8" "ABC", "59", "57", "42", "JOHN");
    EXPECT_TRUE(h.window->isVisible(Control::txtNewChap));
    h.pressInsert();

    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.folder.read("cvqsolog.txt"),
              "\"W\xD8" "ABC   \",\"59  \",\"57  \",\"042\",\"JOHN   \",\"20 \",\"PHN\","
              "\"12/07/2026\",\"15:30 \",\"\"\r\n");
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment})
        EXPECT_EQ(h.window->text(c), "") << controlName(c);
    EXPECT_EQ(h.window->text(Control::txtDate), "12/07/2026");
    EXPECT_EQ(h.window->text(Control::txtTime), "15:30");
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
    // cell[3][1] is the 20 m phone cell shown in txt20PHN; CountsSurviveARestart reads cell[3][0]
    // for 20 m CW.
    EXPECT_EQ(h.keybook->counters().cell[3][1], 1);
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 1");
    EXPECT_EQ(h.window->text(Control::txtTOTTOT), " 1");
    EXPECT_EQ(h.window->text(Control::txtRecentLog),
              "12/07/2026  15:30 W\xD8" "ABC     59    57    042 JOHN    20  PHN \r\n");
    EXPECT_EQ(h.window->colors(Control::cboBand), std::make_pair(Rgb{0, 0, 0}, Rgb{255, 255, 0}));
    EXPECT_FALSE(h.window->isTimerRunning(TimerId::Timer3));
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
    // Chapter 042 is no bonus chapter, so the bonus file stays empty.
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "");
}

// An empty name is still written as a padded seven-character field.
TEST_F(Logging, EmptyNameIsSevenBlanks) {
    h.typeContact("K1A", "59", "59", "007");
    h.pressInsert();
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("007","       ","20 ")"), std::string::npos);
}

// A complete contact with one box emptied again (Shift+Tab back to it, Backspace), or with
// the cursor back in the chapter box, is refused with nothing written and the boxes kept.
struct Refusal {
    int shiftTabs;     // from the name box back to the box concerned
    bool erase;        // Backspace there, taking the text Shift+Tab selected
    // The box the cursor must reach after the Shift+Tabs; the assertion stops the case if the tab
    // order differs.
    Control box;
    // The only dialog text expected.
    const char* message;
};

// Reuses the Logging setup, so every refusal starts from filled date and time boxes.
class InsertRefusal : public Logging, public testing::WithParamInterface<Refusal> {};

// typeContact leaves the cursor in the name box, so 4 Shift+Tabs reach the call box and 1 reaches
// the chapter box. Only the box erased with Backspace may end up empty; every other box must keep
// its text.
TEST_P(InsertRefusal, WritesNothingAndKeepsTheBoxes) {
    const Refusal& r = GetParam();
    h.typeContact("K1A", "59", "59", "042", "ANN");
    for (int i = 0; i < r.shiftTabs; ++i) h.shiftTab();
    ASSERT_EQ(h.window->focused(), r.box);
    if (r.erase) h.keys("\b");
    h.pressInsert();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{r.message});
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    for (auto [box, text] : {std::pair{Control::txtCallsign, "K1A"}, {Control::txtYears, "59"},
                             {Control::txtRptRcv, "59"}, {Control::txtChapter, "042"},
                             {Control::txtName, "ANN"}})
        EXPECT_EQ(h.window->text(box), r.erase && box == r.box ? "" : text) << controlName(box);
    EXPECT_EQ(h.keybook->counters().ttot, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InsertRefusal,
    testing::Values(
        Refusal{4, true, Control::txtCallsign, "You Must complete all Input to Log a Contact"},
        Refusal{3, true, Control::txtYears, "You Must complete all Input to Log a Contact"},
        Refusal{2, true, Control::txtRptRcv, "You Must complete all Input to Log a Contact"},
        Refusal{1, true, Control::txtChapter, "You Must complete all Input to Log a Contact"},
        Refusal{1, false, Control::txtChapter,
                "You must press Tab to check Chapter status before logging contact"}));

// Boxes filled without their checks (a paste, a click from box to box) are checked by
// Insert before anything is written, as Tab would check them.
TEST_F(Logging, InsertRunsTheChecksTheEntryMissedBeforeLogging) {
    // fillEntry skips the box checks, so Insert itself rejects chapter 123, empties the chapter
    // box and puts the cursor there.
    h.fillEntry("K1A", "59", "59", "123");
    h.pressInsert();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"123 is an invalid Chapter Number"});
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_EQ(h.window->text(Control::txtChapter), "");
    EXPECT_EQ(h.window->focused(), Control::txtChapter);
}

// The check Insert runs turns "12" into "012" before writing, and the contact is counted.
TEST_F(Logging, InsertLogsAChapterItsCheckMadeThreeDigits) {
    h.fillEntry("K1A", "59", "59", "12");
    h.pressInsert();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{});
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("K1A     ","59  ","59  ","012")"), std::string::npos);
    EXPECT_EQ(h.keybook->counters().ttot, 1);
}

// The chapter check rewrites 600 as "000" and sets the comment to "BNCV"; the bonus file stores
// the call as the box shows it.
TEST_F(Logging, ChapterSixHundredClaimsTheBonus) {
    h.typeContact("N0XYZ", "59", "59", "600", "BOB");
    EXPECT_EQ(h.window->text(Control::txtCallsign), "N\xD8XYZ");
    EXPECT_EQ(h.window->text(Control::txtChapter), "000");
    EXPECT_EQ(h.window->text(Control::txtComment), "BNCV");
    h.pressInsert();
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("000","BOB    ","20 ","PHN","12/07/2026","15:30 ","BNCV")"),
              std::string::npos);
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"N\xD8XYZ\"\r\n");
}

// Without the typed checks, the call keeps its plain zero in BonusCall.txt, while Insert still
// rewrites the chapter as 000 and "NCV" as "BNCV".
TEST_F(Logging, ChapterFieldSixHundredClaimsTheBonusEvenWithoutTheCheck) {
    h.fillEntry("N0XYZ", "59", "59", "600", "BOB", "NCV");
    h.pressInsert();
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("000","BOB    ","20 ","PHN","12/07/2026","15:30 ","BNCV")"),
              std::string::npos);
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"N0XYZ\"\r\n");
}

// The record pads the call to eight characters, but BonusCall.txt stores it bare.
TEST_F(Logging, NonMemberBonusClaimedWithF12IsStoredWithoutBlanks) {
    h.typeContact("K1BOB", "59", "59", "0", "BOB");
    EXPECT_EQ(h.window->text(Control::txtComment), "NCV");
    EXPECT_TRUE(h.window->isVisible(Control::txtbonusclaim));
    h.keybook->Form_KeyUp(key::kF12, 0);
    EXPECT_EQ(h.window->text(Control::txtComment), "BNCV");
    EXPECT_FALSE(h.window->isVisible(Control::txtbonusclaim));
    h.pressInsert();
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"K1BOB\"\r\n");
}

struct NewChapterCase {
    Mode mode;
    const char* file;
    Control list;
    // Pointer to the mode's chapter total in Counters, read through .* after logging.
    int16_t Counters::*total;
};

class NewChapter : public Logging, public testing::WithParamInterface<NewChapterCase> {};

// N() is 1 while the typed chapter is new and 0 once it has been logged. A second contact on the
// same chapter adds no line to the file and no entry to the list.
TEST_P(NewChapter, IsAddedToTheModesFileAndList) {
    const NewChapterCase& k = GetParam();
    h.window->setMode(k.mode);
    h.typeContact("K1A", "599", "599", "042");
    EXPECT_EQ(h.keybook->N(), 1);
    h.pressInsert();
    EXPECT_EQ(h.folder.read(k.file), "\"042\"\r\n");
    EXPECT_THAT(h.window->list(k.list), ElementsAre("042"));
    EXPECT_EQ(h.keybook->counters().*k.total, 1);
    EXPECT_EQ(h.keybook->N(), 0);

    // The same chapter again, no longer new, adds nothing.
    h.typeContact("K2B", "599", "599", "042");
    EXPECT_EQ(h.keybook->N(), 0);
    h.pressInsert();
    EXPECT_EQ(h.folder.read(k.file), "\"042\"\r\n");
    EXPECT_EQ(h.window->listCount(k.list), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, NewChapter,
    testing::Values(NewChapterCase{Mode::Phone, "chapsworked.txt", Control::lstChptrswrked, &Counters::chptot},
                    NewChapterCase{Mode::Cw, "CWchapsworked.txt", Control::lstCWChapswrked, &Counters::ochptot},
                    NewChapterCase{Mode::Digital, "DIGchapswrk.txt", Control::lstDigChapsWrk, &Counters::dchptot}));

// The dupe is written and shown in the recent log, but counters and chapter files stay untouched,
// and the entry is still cleared.
TEST_F(Logging, DupeIsLoggedButNotCountedAndAddsNoChapter) {
    h.typeContact("K1A", "59", "59", "042", "", "DUPE");
    h.pressInsert();
    EXPECT_NE(h.folder.read("cvqsolog.txt").find("\"DUPE\""), std::string::npos);
    EXPECT_EQ(h.keybook->counters(), Counters{});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "");
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_NE(h.window->text(Control::txtRecentLog).find("DUPE"), std::string::npos);
}

// With the log append failing, nothing else is written or counted, and the entry keeps what the
// chapter check made of it ("000", "BNCV"), with N() still 1, so the same Insert can be retried.
TEST_F(Logging, FailedAppendLosesNothingAndCountsNothing) {
    h.typeContact("K1A", "599", "599", "600", "ANN");
    h.files.failAppendsTo = {"cvqsolog.txt"};
    h.pressInsert();

    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{kLoggingFailure});
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "");
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "");
    EXPECT_EQ(h.keybook->counters(), Counters{});
    EXPECT_EQ(h.window->text(Control::txtCallsign), "K1A");
    EXPECT_EQ(h.window->text(Control::txtChapter), "000");
    EXPECT_EQ(h.window->text(Control::txtComment), "BNCV");
    EXPECT_EQ(h.window->text(Control::txtName), "ANN");
    EXPECT_EQ(h.keybook->N(), 1);

    // Once the disk has room again, Insert logs the same entry.
    h.files.failAppendsTo.clear();
    h.dialogs.clear();
    h.pressInsert();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_NE(h.folder.read("cvqsolog.txt").find(R"("K1A     ","599 ")"), std::string::npos);
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"K1A\"\r\n");
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"000\"\r\n");
}

TEST_F(Logging, FailedAppendKeepsTheNoticesWithTheEntry) {
    h.typeContact("K1A", "599", "599", "000");
    ASSERT_TRUE(h.window->isVisible(Control::txtNewChap));
    ASSERT_TRUE(h.window->isVisible(Control::txtbonusclaim));
    h.files.failAppendsTo = {"cvqsolog.txt"};
    h.pressInsert();
    EXPECT_TRUE(h.window->isVisible(Control::txtNewChap));
    EXPECT_TRUE(h.window->isVisible(Control::txtbonusclaim));
}

// The append reports failure after its bytes are on disk. Insert must treat the contact as logged:
// no dialog, one line, side files and counters updated, and the entry cleared.
TEST_F(Logging, LineOnDiskIsLoggedOnceThoughTheAppendReportedAFailure) {
    h.typeContact("K1A", "599", "599", "600", "ANN");
    h.files.failAfterAppendTo = {"cvqsolog.txt"};
    h.pressInsert();

    EXPECT_TRUE(h.dialogs.shown().empty());
    const std::string log = h.folder.read("cvqsolog.txt");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"K1A\"\r\n");
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"000\"\r\n");
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));

    // Insert again finds an empty entry: the contact is not written a second time.
    h.pressInsert();
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);
}

// A failed chapters-worked append is reported, yet the list, the chapter total, the counters and
// the recent log still take the contact.
TEST_F(Logging, FailedChaptersWorkedFileStillListsAndTotalsTheChapter) {
    h.typeContact("K1A", "59", "59", "042");
    h.files.failAppendsTo = {"chapsworked.txt"};
    h.pressInsert();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{kLoggingFailure});
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042"));
    EXPECT_EQ(h.keybook->counters().chptot, 1);
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 1");
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_NE(h.window->text(Control::txtRecentLog).find("K1A"), std::string::npos);
}

// Only the bonus file fails: the dialog is shown, but the record stays in the log and counted.
TEST_F(Logging, FailedSideFileIsReportedAndTheContactStaysLogged) {
    h.typeContact("K1A", "59", "59", "600");
    h.files.failAppendsTo = {"BonusCall.txt"};
    h.pressInsert();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{kLoggingFailure});
    EXPECT_NE(h.folder.read("cvqsolog.txt").find("BNCV"), std::string::npos);
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
}

TEST_F(Logging, InsertWithShiftOrCtrlLogsToo) {
    h.typeContact("K1A", "59", "59", "042");
    // The second argument is a nonzero shift state; Insert logs with it as without it.
    h.keybook->Form_KeyDown(key::kInsert, 2);
    EXPECT_NE(h.folder.read("cvqsolog.txt").find("K1A"), std::string::npos);
}

// Typing a quote drops just that character, beeping once per box, so five boxes give five beeps.
TEST_F(Logging, DoubleQuoteIsRefusedInEveryBoxThatFeedsAFile) {
    for (Control box : {Control::txtCallsign, Control::txtName, Control::txtComment,
                        Control::txtDate, Control::txtF1}) {
        h.window->setText(box, "");
        h.type(box, "A\"B");
        EXPECT_EQ(h.window->text(box), "AB") << controlName(box);
    }
    EXPECT_EQ(h.window->beeps(), 5);
}

// setText puts the quote in without the typing filter, so Insert must refuse it, name the box and
// leave its text as it was.
TEST_F(Logging, DoubleQuoteThatReachedABoxIsRefusedAtInsert) {
    const std::pair<Control, const char*> cases[] = {
        {Control::txtCallsign, "CallSign"}, {Control::txtName, "Name"}, {Control::txtComment, "Comment"}};
    for (auto [box, label] : cases) {
        h.dialogs.clear();
        h.typeContact("K1A", "59", "59", "042", "ANN", "SAID HI");
        const std::string torn = "N7\"X";
        h.window->setText(box, torn);
        h.pressInsert();
        EXPECT_EQ(h.dialogs.texts(),
                  std::vector<std::string>{"The " + std::string(label) +
                                           " box holds a double quote (\"), which the log cannot store. "
                                           "Remove it and press Insert again; nothing was logged."});
        EXPECT_EQ(h.folder.read("cvqsolog.txt"), "") << label;
        EXPECT_EQ(h.window->text(box), torn);
        EXPECT_EQ(h.keybook->counters().ttot, 0);
        // Clear empties the entry so the next case types into empty boxes.
        h.keybook->menuClicked(Menu::mnuClear);  // File, Clear: the next case starts afresh
    }
}

// Reload rebuilds the 20 m CW cell, the CW chapter total and the CW chapter list from the files
// written by Insert.
TEST_F(Logging, CountsSurviveARestart) {
    h.window->setMode(Mode::Cw);
    h.typeContact("K1A", "599", "599", "042");
    h.pressInsert();
    h.reload();
    EXPECT_EQ(h.keybook->counters().cell[3][0], 1);
    EXPECT_EQ(h.keybook->counters().ochptot, 1);
    EXPECT_THAT(h.window->list(Control::lstCWChapswrked), ElementsAre("042"));
}

}  // namespace
}  // namespace keybook::test
