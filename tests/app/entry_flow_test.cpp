// The operator's most common path, key by key: a call the history file or the log already
// knows, Tab, and Insert. The checks move the cursor through the chapter and name boxes on
// their own; the operator's Tab still ends in the report box with the mode's defaults.

#include <gtest/gtest.h>

#include "support/harness.h"

namespace keybook::test {
namespace {

// Builds one log line through the record's own field order, with the same value in both report
// fields, band "20", mode "PHN" and a fixed date and time, then the log file's CRLF ending. This
// lets a test seed an earlier contact without knowing the padded on-disk layout.
std::string logLine(const std::string& call, const std::string& reports, const std::string& chapter,
                    const std::string& name, const std::string& comment = "") {
    return QsoRecord::fromFields({call, reports, reports, chapter, name, "20", "PHN", "12/06/2026",
                                  "14:00", comment})
               .toLine() +
           "\r\n";
}

class EntryFlow : public testing::Test {
protected:
    // The order matters: the log and history files have to exist before h.load() reads them, and
    // seeding the registration first gives the own call and chapter that the checks compare
    // against.
    void start(const std::string& log, const std::string& history) {
        h.seedRegistered();  // own call N0CALL, chapter 012
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("cvhistory.txt", history);
        h.load();
    }
    std::vector<std::string> logLines() {
        std::vector<std::string> lines;
        std::string log = h.folder.read("cvqsolog.txt");
        // Splits the log file on CRLF by taking the text before each separator and erasing it
        // along with its two bytes. For example, "A\r\nB\r\n" gives {"A","B"}, and a tail with no
        // CRLF is not returned.
        for (std::size_t at; (at = log.find("\r\n")) != std::string::npos; log.erase(0, at + 2))
            lines.push_back(log.substr(0, at));
        return lines;
    }
    Harness h;
};

// Pairs a mode's menu item with the report that both report boxes are expected to be given by
// default in that mode.
struct ModeCase {
    Menu mode;
    const char* reports;
};

class HistoryHit : public EntryFlow, public testing::WithParamInterface<ModeCase> {};

TEST_P(HistoryHit, ThenTabAndInsertLogsTheContactWithTheModesDefaultReports) {
    // The log is empty, so the contact can't be a dupe, and the history supplies chapter 042 and
    // the name ANN.
    start("", "\"K1ABC\",\"042\",\"ANN\"\r\n");
    h.keybook->menuClicked(GetParam().mode);
    const std::string reports = GetParam().reports;
    ASSERT_EQ(h.window->focused(), Control::txtCallsign) << "the cursor waits in the call box";

    // Typed in lower case; the logged line further down shows the call upper-cased and padded to
    // eight characters.
    h.keys("k1abc");
    h.tab();
    EXPECT_EQ(h.window->focused(), Control::txtYears);
    EXPECT_EQ(h.window->text(Control::txtYears), reports);
    EXPECT_EQ(h.window->text(Control::txtRptRcv), reports);
    EXPECT_EQ(h.window->text(Control::txtChapter), "042");
    EXPECT_EQ(h.keybook->N(), 1);  // the chapter check ran on the history's chapter
    // Three Tabs go from the sent report box through the received report box and the chapter box
    // to the name box.
    h.tab(3);
    EXPECT_EQ(h.window->focused(), Control::txtName);
    h.pressInsert();

    // No message box may appear on the way; if one does, the failure prints its text.
    ASSERT_TRUE(h.dialogs.shown().empty()) << h.dialogs.texts().front();
    ASSERT_EQ(logLines().size(), 1u);
    // Only this prefix is compared because report padding follows it; for phone the prefix is
    // "\"K1ABC   \",\"59".
    const std::string want = "\"K1ABC   \",\"" + reports;
    EXPECT_EQ(logLines()[0].substr(0, want.size()), want) << logLines()[0];
    EXPECT_NE(logLines()[0].find("\"042\",\"ANN    \""), std::string::npos) << logLines()[0];
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

// Phone should default to 59 and CW to 599.
INSTANTIATE_TEST_SUITE_P(Modes, HistoryHit,
                         testing::Values(ModeCase{Menu::mnuPhoneMode, "59"},
                                         ModeCase{Menu::mnuCWMode, "599"}));

TEST_F(EntryFlow, ReportsCopiedFromAnEarlierContactGiveWayToThePhoneDefaults) {
    // The earlier contact carries 599 reports, so "59" in both boxes shows the phone defaults
    // replaced the copied reports, while the name is still copied in its padded form.
    start(logLine("K1ABC", "599", "042", "ANN") , "");
    h.keybook->menuClicked(Menu::mnuBandMode40);  // another band: no dupe
    h.keys("K1ABC");
    h.tab();
    EXPECT_TRUE(h.dialogs.shown().empty());
    EXPECT_EQ(h.window->focused(), Control::txtYears);
    EXPECT_EQ(h.window->text(Control::txtYears), "59");
    EXPECT_EQ(h.window->text(Control::txtRptRcv), "59");
    EXPECT_EQ(h.window->text(Control::txtName), "ANN    ");
}

TEST_F(EntryFlow, ImplausibleCallFoundInTheHistoryFileIsStillRefused) {
    // W12 is in the history, so only the call check can refuse it; after the refusal every entry
    // box is empty and the new-chapter marker stays hidden.
    start("", "\"W12\",\"042\",\"ANN\"\r\n");
    h.keys("W12");
    h.tab();
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"Invalid Callsign"});
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment})
        EXPECT_EQ(h.window->text(c), "") << controlName(c);
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
}

class DupeOfANonMember : public EntryFlow, public testing::WithParamInterface<const char*> {};

TEST_P(DupeOfANonMember, ConfirmedIsLoggedAsADupeAndNotCounted) {
    // Parameter values: "" keeps the copied 000, "600" and "599" are the special chapter numbers,
    // and "0" is a short number.
    const std::string typedChapter = GetParam();  // typed over the copied 000, or nothing
    start(logLine("K1ABC", "59", "000", "ANN", "NCV"), "");
    const int16_t before = h.keybook->counters().ptot();
    h.dialogs.answerYes("is a Dupe this Band & Mode");
    h.keys("K1ABC");
    h.tab();
    EXPECT_EQ(h.window->text(Control::txtComment), "DUPE");
    h.tab(2);
    ASSERT_EQ(h.window->focused(), Control::txtChapter);
    h.keys(typedChapter);
    h.tab();
    // The chapter check runs on the way out of the chapter box, and whatever was typed, the
    // comment is still DUPE.
    EXPECT_EQ(h.window->text(Control::txtComment), "DUPE");
    EXPECT_FALSE(h.window->isVisible(Control::txtbonusclaim));  // F12 could not claim it
    h.pressInsert();

    ASSERT_EQ(logLines().size(), 2u);
    // The comment is the line's last field, so the final seven characters must be the quoted DUPE.
    EXPECT_EQ(logLines()[1].substr(logLines()[1].size() - 7), ",\"DUPE\"");
    EXPECT_EQ(h.keybook->counters().ptot(), before);
    EXPECT_EQ(h.folder.read("BonusCall.txt"), "");
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
}

INSTANTIATE_TEST_SUITE_P(Chapters, DupeOfANonMember, testing::Values("", "600", "599", "0"));

TEST_F(EntryFlow, CorrectingANewChapterToAWorkedOneLeavesTheLiveCountEqualToTheRecount) {
    h.folder.write("Chapsworked.txt", "\"011\"\r\n");
    // Chapter 011 is already worked, both in Chapsworked.txt and through W2OLD in the log, and the
    // history knows K2OLD as 011.
    start(logLine("W2OLD", "59", "011", "BOB"), "\"K2OLD\",\"011\",\"KEN\"\r\n");
    h.keys("K1NEW");
    h.tab();  // the prompt to add the station: nothing known
    h.tab(2);
    h.keys("17");
    // The typed 17 is a chapter not yet worked, so the live count N rises to 1 and the new-chapter
    // marker shows.
    h.tab();
    ASSERT_EQ(h.keybook->N(), 1);
    EXPECT_TRUE(h.window->isVisible(Control::txtNewChap));

    // Back to the call box; the call was wrong, the station is one whose chapter is worked.
    for (int i = 0; i < 4; ++i) h.shiftTab();
    ASSERT_EQ(h.window->focused(), Control::txtCallsign);
    h.keys("K2OLD");
    h.tab();
    EXPECT_EQ(h.window->text(Control::txtChapter), "011");
    // Re-entering the call has to undo the earlier new-chapter count, or 017 would stay counted in
    // the live total.
    EXPECT_EQ(h.keybook->N(), 0);
    EXPECT_FALSE(h.window->isVisible(Control::txtNewChap));
    h.tab(3);
    h.pressInsert();
    ASSERT_TRUE(h.dialogs.shown().empty()) << h.dialogs.texts().front();

    const std::string liveChapters = h.folder.read("Chapsworked.txt");
    const Counters live = h.keybook->counters();
    h.keybook->ShowScore(true);
    const std::string liveScore = h.window->text(Control::txtTotScore);
    EXPECT_EQ(liveChapters, "\"011\"\r\n");

    // Earlier dialogs are cleared so that anything the recount shows can't be confused with the
    // entry's.
    h.dialogs.clear();
    ASSERT_TRUE(h.keybook->mnuRecount_Click());
    h.keybook->ShowScore(true);
    // The recount rebuilds the worked chapters from the log, so the live file and the recount's
    // file must still be the same single 011.
    EXPECT_EQ(h.folder.read("Chapsworked.txt"), liveChapters);
    EXPECT_EQ(h.window->text(Control::txtTotScore), liveScore);
    EXPECT_EQ(h.keybook->counters().chptot, live.chptot);
    EXPECT_EQ(h.keybook->counters().ptot(), live.ptot());
}

}  // namespace
}  // namespace keybook::test
