#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

std::string rec(const std::string& call, const std::string& band, const std::string& mode,
                const std::string& chapter, const std::string& comment = "") {
    return QsoRecord::fromFields({call, "59", "59", chapter, "ANN", band, mode, "12/06/2026",
                                  "10:00", comment}).toLine() + "\r\n";
}

class Recount : public testing::Test {
protected:
    void start(const std::string& log) {
        h.seedRegistered();
        h.folder.write("cvqsolog.txt", log);
        h.load();
        h.keybook->timerTick(TimerId::Timer1);  // the score box the command looks at
    }
    Harness h;
};

TEST_F(Recount, RebuildsFilesListsAndCountersFromTheLog) {
    start(rec("K1A", "20", "PHN", "042") + rec("K2B", "40", "PHN", "042") +
          rec("K3C", "20", "CW", "042") + rec("K4D", "20", "CW", "007", "DUPE") +
          rec("K5E", "15", "PHN", "000", "BNCV") + rec("K5E", "10", "PHN", "000", "BNCV") +
          rec("K6F", "15", "DIG", "5") + rec("K7G", "20", "PHN", "007"));
    // Files that have drifted from the log.
    h.folder.write("chapsworked.txt", "\"999\"\r\n");
    h.folder.write("BonusCall.txt", "\"OLD\"\r\n");
    h.window->setText(Control::txtTotScore, "1");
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

TEST_F(Recount, NothingToRecountWhenTheLogHoldsNoContact) {
    start("");
    h.folder.write("chapsworked.txt", "\"042\"\r\n");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You have nothing to Re-Count"});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
}

TEST_F(Recount, RebuildsLostChapterFilesThoughTheScoreShowsZero) {
    start(rec("K1A", "20", "PHN", "042") + rec("K2B", "20", "CW", "007"));
    ASSERT_EQ(h.window->text(Control::txtTotScore), "0");  // no chapters worked on record
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"RECOUNT has completed  Click OK to continue"});
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(h.folder.read("CWchapsworked.txt"), "\"007\"\r\n");
    h.keybook->timerTick(TimerId::Timer1);
    EXPECT_EQ(h.window->text(Control::txtTotScore), "4");
}

TEST_F(Recount, ChapterThatIsNoNumberIsReportedAndCountsAsValid) {
    start(rec("K1A", "20", "PHN", "042") + rec("K2B", "20", "PHN", "") + rec("K3C", "40", "CW", "AB"));
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 0);
    const std::vector<std::string> texts = h.dialogs.texts();
    ASSERT_EQ(texts.size(), 3u);
    for (auto [text, record] : {std::pair{texts[0], "record 2"}, {texts[1], "record 3"}}) {
        EXPECT_EQ(text.rfind("An unexpected error as occurred: \r\nError number: 13\r\n", 0), 0u) << text;
        EXPECT_NE(text.find(record), std::string::npos) << text;
        EXPECT_NE(text.find("This error occurred reading the Log to reset counters"), std::string::npos);
    }
    EXPECT_EQ(texts[2], "RECOUNT has completed  Click OK to continue");
    EXPECT_EQ(h.keybook->counters().ttot, 3);
}

TEST_F(Recount, ChapterThatIsNoNumberIsRefusedByAnEndMarkInFront) {
    start(rec("K1A", "20", "PHN", "AB"));
    h.folder.write("CVChapters.txt", "\"999\",\"End\"\r\n\"042\",\"Late\"\r\n");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_NE(h.dialogs.texts().back().find("The Chapter  AB  in your log is invalid!"), std::string::npos);
}

TEST_F(Recount, InvalidChapterEndsTheProgramWithEveryFileAsItWas) {
    start(rec("K1A", "20", "PHN", "042") + rec("K2B", "20", "PHN", "123"));
    h.folder.write("chapsworked.txt", "\"042\"\r\n");
    h.folder.write("BonusCall.txt", "\"W1X\"\r\n");
    h.window->setText(Control::txtTotScore, "1");
    EXPECT_FALSE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.dialogs.texts(),
              std::vector<std::string>{"The Chapter  123 in your log is invalid! The program will "
                                       "close.  Correct your log and try again."});
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "\"W1X\"\r\n");
}

TEST_F(Recount, ChaptersMatchTheTableAsNumbers) {
    start(rec("K1A", "20", "PHN", "5"));
    h.folder.write("CVChapters.txt", "\"5\",\"Short number\"\r\n\"999\",\"End\"\r\n");
    h.window->setText(Control::txtTotScore, "1");
    EXPECT_TRUE(h.keybook->mnuRecount_Click());
    EXPECT_EQ(h.app.endRequests, 0);
}

TEST_F(Recount, EqualsAFreshStart) {
    start(rec("K1A", "20", "PHN", "042") + rec("K3C", "20", "CW", "007") + rec("K6F", "6", "DIG", "011"));
    h.window->setText(Control::txtTotScore, "1");
    h.keybook->mnuRecount_Click();
    const Counters afterRecount = h.keybook->counters();
    h.reload();
    EXPECT_EQ(h.keybook->counters(), afterRecount);
}

class Housekeeping : public testing::Test {
protected:
    void SetUp() override {
        h.seedRegistered();
        std::string log;
        for (int i = 0; i < 30; ++i) log += rec("K" + std::to_string(i) + "A", "20", "PHN", "042");
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("chapsworked.txt", "\"042\"\r\n");
        h.folder.write("BonusCall.txt", "\"K1A\"\r\n");
        h.load();
    }
    Harness h;
};

TEST_F(Housekeeping, DeleteLogConfirmedTwiceStartsAfresh) {
    h.dialogs.answerYes();
    h.dialogs.answerYes();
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

TEST_F(Housekeeping, DeleteLogAnsweredNoChangesNothing) {
    const std::string log = h.folder.read("cvqsolog.txt");
    for (int yesFirst : {0, 1}) {
        if (yesFirst) h.dialogs.answerYes();
        h.dialogs.answerNo();
        h.keybook->menuClicked(Menu::mnuDeleteLog);
        EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);
        EXPECT_EQ(h.keybook->counters().ttot, 30);
    }
}

TEST_F(Housekeeping, DeleteLogGoesOnWhenAFileIsAlreadyMissing) {
    std::filesystem::remove(h.folder.path() / "DIGchapswrk.txt");
    h.dialogs.answerYes();
    h.dialogs.answerYes();
    h.keybook->menuClicked(Menu::mnuDeleteLog);
    EXPECT_EQ(h.app.endRequests, 0);
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    EXPECT_TRUE(h.folder.exists("DIGchapswrk.txt"));
}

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

TEST_F(Housekeeping, ExitAsksFirst) {
    h.dialogs.answerNo();
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.app.endRequests, 0);
    h.dialogs.answerYes();
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_EQ(h.dialogs.shown()[0].title, "Keybook");
}

}  // namespace
}  // namespace keybook::test
