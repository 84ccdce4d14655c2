/*
 * Tests for the recount command and the housekeeping menu commands: delete log, reset start
 * message, bonus claim, clear and exit. They run against a Harness that fakes the data folder, the
 * dialogs, the window, the clock and the application. Each test builds a log from logLine records,
 * writes it and any side files into the fake folder, loads the program and triggers a command. It
 * then compares the files, the dialog texts, the chapter list and the counters with expected
 * values. Dialog answers are queued with answerYes/answerNo before the click, matched by part of
 * the question text and used in the order queued.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

// Builds one log record in the saved line format. Only call, band, mode, chapter and comment vary;
// the reports, name, date and time are fixed. Fields go to QsoRecord::fromFields in the order
// call, sent, received, chapter, name, band, mode, date, time, comment. CRLF is appended so that
// several calls can be concatenated straight into a whole log file.
std::string logLine(const std::string& call, const std::string& band, const std::string& mode,
                    const std::string& chapter, const std::string& comment = "") {
    return QsoRecord::fromFields({call, "59", "59", chapter, "ANN", band, mode, "12/06/2026",
                                  "10:00", comment}).toLine() + "\r\n";
}

// Fixture for the recount tests. Each test gets a fresh Harness, because gtest builds a new
// fixture object per test.
class Recount : public testing::Test {
protected:
    // The order matters: the registration is seeded and the log written before load, so that load
    // starts registered and reads this log. The Timer1 tick can only fill the score box once the
    // program is loaded.
    void start(const std::string& log) {
        h.seedRegistered();
        h.folder.write("cvqsolog.txt", log);
        h.load();
        h.keybook->timerTick(TimerId::Timer1);  // the score box the command looks at
    }
    Harness h;
};

// Eight records: chapter 042 three times (PHN 20, PHN 40, CW 20), 007 on CW marked DUPE, 000 twice
// with BNCV, 5 on DIG and 007 on PHN. The phone list comes out 042, 000, 007 in order of first
// appearance. The CW list holds only 042 because the DUPE record is left out. The DIG chapter is
// padded to three characters, and BonusCall gets one line per BNCV record. The total of 7 is the
// eight records minus the DUPE one, shown in the total box with a leading space.
TEST_F(Recount, RebuildsFilesListsAndCountersFromTheLog) {
    start(logLine("K1A", "20", "PHN", "042") + logLine("K2B", "40", "PHN", "042") +
          logLine("K3C", "20", "CW", "042") + logLine("K4D", "20", "CW", "007", "DUPE") +
          logLine("K5E", "15", "PHN", "000", "BNCV") + logLine("K5E", "10", "PHN", "000", "BNCV") +
          logLine("K6F", "15", "DIG", "5") + logLine("K7G", "20", "PHN", "007"));
    // Files that have drifted from the log.
    h.folder.write("chapsworked.txt", "\"999\"\r\n");
    h.folder.write("BonusCall.txt", "\"OLD\"\r\n");
    // mnuRecount_Click returns true when a recount ran to completion.
    ASSERT_TRUE(h.keybook->mnuRecount_Click());

    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"RECOUNT has completed  Click OK to continue"});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n\"000\"\r\n\"007\"\r\n");
    EXPECT_EQ(h.folder.read("CWchapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(h.folder.read("DIGchapswrk.txt"), "\"5  \"\r\n");
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"K5E\"\r\n\"K5E\"\r\n");
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042", "000", "007"));
    const Counters& c = h.keybook->counters();
    EXPECT_EQ(c.chptot, 3);
    EXPECT_EQ(c.ochptot, 1);
    EXPECT_EQ(c.dchptot, 1);
    EXPECT_EQ(c.ttot, 7);
    EXPECT_EQ(c.ctot(), 1);
    EXPECT_EQ(h.window->text(Control::txtTOTTOT), " 7");
}

// An empty log ends the command with the message alone and a false result.
TEST_F(Recount, NothingToRecountWhenTheLogHoldsNoContact) {
    start("");
    // Written after load, so an untouched file shows the command changed no file when there was
    // nothing to count.
    h.folder.write("chapsworked.txt", "\"042\"\r\n");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You have nothing to Re-Count"});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
}

// Here the chapter files were never written, so the score box reads 0 before the recount. After
// the recount rebuilds one phone chapter and one CW chapter, a second Timer1 tick shows 4.
TEST_F(Recount, RebuildsLostChapterFilesThoughTheScoreShowsZero) {
    start(logLine("K1A", "20", "PHN", "042") + logLine("K2B", "20", "CW", "007"));
    ASSERT_EQ(h.window->text(Control::txtTotScore), "0");  // no chapters worked on record
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"RECOUNT has completed  Click OK to continue"});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(h.folder.read("CWchapsworked.txt"), "\"007\"\r\n");
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->text(Control::txtTotScore), "4");
}

// An empty chapter and a letter chapter each raise the error dialog naming their record, yet the
// command goes on. It completes without an end request, and all three records count toward the
// total of 3.
TEST_F(Recount, ChapterThatIsNoNumberIsReportedAndCountsAsValid) {
    start(logLine("K1A", "20", "PHN", "042") + logLine("K2B", "20", "PHN", "") + logLine("K3C", "40", "CW", "AB"));
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 0);
    const std::vector<std::string> texts = h.dialogs.texts();
    ASSERT_EQ(texts.size(), 3u);
    // Only the first two dialogs are the error reports; the third is the completion message. rfind
    // with position 0 is a starts-with test.
    for (auto [text, record] : {std::pair{texts[0], "record 2"}, {texts[1], "record 3"}}) {
        EXPECT_EQ(text.rfind("An unexpected error as occurred: \r\nError number: 13\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(record), std::string::npos) << text;
        EXPECT_NE(text.find("This error occurred reading the Log to reset counters"), std::string::npos);
    }
    EXPECT_EQ(texts[2], "RECOUNT has completed  Click OK to continue");
    EXPECT_EQ(h.keybook->counters().ttot, 3);
}

// Here the chapter table's first row is the "End" row, so the table lookup stops before the "042"
// row behind it. The letter chapter is refused, the command returns false and the program is asked
// to end.
TEST_F(Recount, ChapterThatIsNoNumberIsRefusedByAnEndMarkInFront) {
    start(logLine("K1A", "20", "PHN", "AB"));
    h.folder.write("CVChapters.txt", "\"999\",\"End\"\r\n\"042\",\"Late\"\r\n");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_NE(h.dialogs.texts().back().find("The Chapter  AB  in your log is invalid!"), std::string::npos);
}

// Chapter 123 is not in the seeded table. The single dialog and the end request come with
// chapsworked.txt and BonusCall.txt left byte for byte as they were, so no side file was
// rewritten.
TEST_F(Recount, InvalidChapterEndsTheProgramWithEveryFileAsItWas) {
    start(logLine("K1A", "20", "PHN", "042") + logLine("K2B", "20", "PHN", "123"));
    h.folder.write("chapsworked.txt", "\"042\"\r\n");
    h.folder.write("BonusCall.txt", "\"W1X\"\r\n");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(),
              std::vector<std::string>{"The Chapter  123 in your log is invalid! The program will "
                                       "close.  Correct your log and try again."});
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"W1X\"\r\n");
}

TEST_F(Recount, ChaptersMatchTheTableAsNumbers) {
    start(logLine("K1A", "20", "PHN", "5"));
    h.folder.write("CVChapters.txt", "\"5\",\"Short number\"\r\n\"999\",\"End\"\r\n");
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 0);
}

// The counters a recount leaves must equal those that a reload of the same files builds; the
// command's result is not needed here.
TEST_F(Recount, EqualsAFreshStart) {
    start(logLine("K1A", "20", "PHN", "042") + logLine("K3C", "20", "CW", "007") + logLine("K6F", "6", "DIG", "011"));
    h.keybook->mnuRecount_Click();
    const Counters afterRecount = h.keybook->counters();
    h.reload();
    EXPECT_EQ(h.keybook->counters(), afterRecount);
}

// Fixture with 30 phone contacts on 20 m, all on chapter 042, one chapter worked and one bonus
// call, loaded before each test.
class Housekeeping : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        std::string log;
        for (int i = 0; i < 30; ++i) log += logLine("K" + std::to_string(i) + "A", "20", "PHN", "042");
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("chapsworked.txt", "\"042\"\r\n");
        h.folder.write("BonusCall.txt", "\"K1A\"\r\n");
        h.load();
    }
    Harness h;
};

// Both questions must be answered Yes. Afterwards the log and chapter files exist but are empty,
// BonusCall.txt is gone, the counters equal a default Counters, and the window shows an empty list
// and blank boxes, with the band box at " 0".
TEST_F(Housekeeping, DeleteLogConfirmedTwiceStartsAfresh) {
    h.dialogs.answerYes("Delete the QSOLOG  and associated files?");
    h.dialogs.answerYes("REALLY SURE you want to Delete the QSOLOG");
    h.keybook->menuClicked(Menu::mnuDeleteLog);
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "");
    EXPECT_FALSE(h.folder.exists("BonusCall.txt"));
    EXPECT_EQ(h.keybook->counters(), Counters{});
    EXPECT_EQ(h.window->listCount(Control::lstChptrswrked), 0);
    EXPECT_EQ(h.window->text(Control::txtRecentLog), "");
    EXPECT_EQ(h.window->text(Control::txtTotChap), "");
    EXPECT_EQ(h.window->text(Control::txt20PHN), " 0");
}

// First run: No at the first question. Second run: Yes at the first, No at the second. Both
// strings match the two questions, since each question contains "Delete the QSOLOG". Either way
// the log and its total of 30 stay.
TEST_F(Housekeeping, DeleteLogAnsweredNoChangesNothing) {
    const std::string log = h.folder.read("cvqsolog.txt");
    for (int yesFirst : {0, 1}) {
        if (yesFirst) h.dialogs.answerYes("Delete the QSOLOG");
        h.dialogs.answerNo("Delete the QSOLOG");
        h.keybook->menuClicked(Menu::mnuDeleteLog);
        EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);
        EXPECT_EQ(h.keybook->counters().ttot, 30);
    }
}

// A missing DIG file does not stop the delete or end the program; the file is created again
// (empty) with the others.
TEST_F(Housekeeping, DeleteLogGoesOnWhenAFileIsAlreadyMissing) {
    std::filesystem::remove(h.folder.path() / "DIGchapswrk.txt");
    h.dialogs.answerYes("Delete the QSOLOG  and associated files?");
    h.dialogs.answerYes("REALLY SURE you want to Delete the QSOLOG");
    h.keybook->menuClicked(Menu::mnuDeleteLog);
    EXPECT_EQ(h.app.endRequests, 0);
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_TRUE(h.folder.exists("DIGchapswrk.txt"));
}

// What a Delete answered Yes twice keeps: the five files, byte for byte, in a dated folder.
class DeleteLogBackup : public Housekeeping {
protected:
    // The CW file gets content so that all five files can be told apart. Each file's bytes are
    // kept in before, and the clock is fixed so the backup folder name is known in advance.
    void SetUp() override {
        Housekeeping::SetUp();
        h.folder.write("CWchapsworked.txt", "\"007\"\r\n");
        for (const char* name : kFiles) before[name] = h.folder.read(name);
        h.clock.time = {2026, 12, 13, 2, 15, 0};
    }
    // Queues two Yes answers and clicks Delete Log.
    void deleteConfirmed() {
        h.dialogs.answerYes("Delete the QSOLOG  and associated files?");
        h.dialogs.answerYes("REALLY SURE you want to Delete the QSOLOG");
        h.keybook->menuClicked(Menu::mnuDeleteLog);
    }
    // The five files a confirmed delete moves into the backup folder.
    static constexpr const char* kFiles[] = {"cvqsolog.txt", "chapsworked.txt", "CWchapsworked.txt",
                                             "DIGchapswrk.txt", "BonusCall.txt"};
    std::map<std::string, std::string> before;
};

// Answering No to the second question stops after it: exactly two questions, both with No
// preselected and the question icon.
TEST_F(DeleteLogBackup, BothQuestionsPreselectNo) {
    h.dialogs.answerYes("Delete the QSOLOG  and associated files?");
    h.dialogs.answerNo("REALLY SURE you want to Delete the QSOLOG");
    h.keybook->menuClicked(Menu::mnuDeleteLog);
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    for (const auto& asked : h.dialogs.shown()) {
        EXPECT_EQ(asked.preselected, Answer::No) << asked.text;
        EXPECT_EQ(asked.icon, Icon::Question);
    }
}

// Each of the five files is found in the dated folder with its earlier bytes. The status line
// names the folder, with no beep, no end request and no third dialog, and every queued answer has
// been used.
TEST_F(DeleteLogBackup, OldFilesAreKeptInADatedFolderNeverOverwritten) {
    deleteConfirmed();
    const std::string first = "Deleted 2026-12-13 021500";
    for (const char* name : kFiles)
        EXPECT_EQ(h.folder.read(first + "/" + name), before[name]) << name;
    EXPECT_EQ(h.window->statusTexts.back(),
              "The old log and its files are in the folder \"Deleted 2026-12-13 021500\".");
    EXPECT_EQ(h.app.endRequests, 0);
    EXPECT_EQ(h.window->beeps(), 0);
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
    EXPECT_EQ(h.dialogs.shown().size(), 2u);

    // The data folder is left as a plain delete leaves it.
    for (const char* name : {"cvqsolog.txt", "chapsworked.txt", "CWchapsworked.txt", "DIGchapswrk.txt"})
        EXPECT_EQ(h.folder.read(name), "") << name;
    EXPECT_FALSE(h.folder.exists("BonusCall.txt"));

    // A second delete within the same second finds the name taken and keeps both.
    const std::string secondLog = logLine("K9Z", "20", "CW", "042");
    h.folder.write("cvqsolog.txt", secondLog);
    deleteConfirmed();
    EXPECT_EQ(h.folder.read(first + "/cvqsolog.txt"), before["cvqsolog.txt"]);
    EXPECT_EQ(h.folder.read(first + " (2)/cvqsolog.txt"), secondLog);
    EXPECT_FALSE(h.folder.exists(first + " (2)/BonusCall.txt"));
}

// For each failing file in turn, the third dialog is critical and names the backup folder and the
// error, with one beep more. All five files keep their bytes, no backup folder is left, and the
// counters, list and recent-log box are unchanged. Dialogs are cleared and failMoving is replaced
// each time, so each case is judged on its own.
TEST_F(DeleteLogBackup, AFileThatCannotBeMovedLeavesEveryFileWhereItWas) {
    for (const char* failing : {"cvqsolog.txt", "CWchapsworked.txt", "BonusCall.txt"}) {
        SCOPED_TRACE(failing);
        h.dialogs.clear();
        h.files.failMoving = {failing};
        const int beeps = h.window->beeps();
        deleteConfirmed();
        ASSERT_EQ(h.dialogs.shown().size(), 3u);
        EXPECT_EQ(h.dialogs.shown()[2].text,
                  "The log could not be moved to the backup folder \"Deleted 2026-12-13 021500\" "
                  "(Path/File access error). Nothing was deleted: the log and its files are as "
                  "they were.");
        EXPECT_EQ(h.dialogs.shown()[2].icon, Icon::Critical);
        EXPECT_EQ(h.window->beeps(), beeps + 1);
        for (const char* name : kFiles) EXPECT_EQ(h.folder.read(name), before[name]) << name;
        EXPECT_FALSE(h.folder.exists("Deleted 2026-12-13 021500"));
        EXPECT_EQ(h.keybook->counters().ttot, 30);
        EXPECT_EQ(h.window->listCount(Control::lstChptrswrked), 1);
        EXPECT_NE(h.window->text(Control::txtRecentLog), "");
        EXPECT_EQ(h.app.endRequests, 0);
    }
}

// A log file that cannot be made again after the old ones went aside: the beep, the
// failure's description with the critical icon, and the end, never a silent half-state.
TEST_F(DeleteLogBackup, ALogFileThatCannotBeCreatedAgainEndsTheProgramAloud) {
    // A fresh Harness per case, so the earlier cases' failures and backup folders do not carry
    // over. BonusCall.txt is not in the list because the delete removes it and does not create it
    // again.
    for (const char* failing : {"cvqsolog.txt", "chapsworked.txt", "CWchapsworked.txt", "DIGchapswrk.txt"}) {
        SCOPED_TRACE(failing);
        Harness g;
        g.seedRegistered();
        g.folder.write("cvqsolog.txt", before["cvqsolog.txt"]);
        g.load();
        g.files.failCreating = {failing};
        g.dialogs.answerYes("Delete the QSOLOG  and associated files?");
        g.dialogs.answerYes("REALLY SURE you want to Delete the QSOLOG");
        g.keybook->menuClicked(Menu::mnuDeleteLog);
        ASSERT_EQ(g.dialogs.shown().size(), 3u);
        EXPECT_EQ(g.dialogs.shown()[2].text, "Path/File access error");
        EXPECT_EQ(g.dialogs.shown()[2].icon, Icon::Critical);
        EXPECT_EQ(g.window->beeps(), 1);
        EXPECT_EQ(g.app.endRequests, 1);
        EXPECT_FALSE(g.folder.exists(failing));
    }
}

// Reset Message writes "YES" to NoGreeting.txt. The bonus-claim item turns only an exact "NCV"
// into "BNCV"; lower case or a trailing space leaves the comment as typed. Clear empties the
// call-sign box.
TEST_F(Housekeeping, ResetStartMessageAndBonusClaimAndClear) {
    h.folder.write("NoGreeting.txt", "\"NO\"\r\n");
    h.keybook->menuClicked(Menu::mnuResetMsg);
    EXPECT_EQ(h.folder.read("NoGreeting.txt"), "\"YES\"\r\n");
    EXPECT_EQ(h.dialogs.texts(),
              std::vector<std::string>{"The START MESSAGE will be shown the next time you start KEYBOOK"});

    for (auto [before, after] : {std::pair{"NCV", "BNCV"}, {"ncv", "ncv"}, {"NCV ", "NCV "}}) {
        h.window->setText(Control::txtComment, before);
        h.window->setVisible(Control::txtbonusclaim, true);
        h.keybook->menuClicked(Menu::mnuExplainCV);
        EXPECT_EQ(h.window->text(Control::txtComment), after);
        EXPECT_TRUE(h.window->isVisible(Control::txtbonusclaim));  // unlike F12
    }

    h.window->setText(Control::txtCallsign, "K1A");
    h.keybook->menuClicked(Menu::mnuClear);
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
}

// The exit question is asked each time: No leaves the end count at 0, Yes raises it to 1, and the
// question box carries the title "Keybook".
TEST_F(Housekeeping, ExitAsksFirst) {
    h.dialogs.answerNo("Exit Keybook?");
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.app.endRequests, 0);
    h.dialogs.answerYes("Exit Keybook?");
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_EQ(h.dialogs.shown()[0].title, "Keybook");
}

}  // namespace
}  // namespace keybook::test
