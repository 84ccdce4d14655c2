/*
 * Drives the main window's call-sign check through a Harness. `start()` seeds a registered
 * operator (own call N0CALL, chapter 012) with a log file and a history file, then loads.
 * `enterCall()` types a call and leaves the box with Tab. Each test then reads back the dialogs
 * shown, the boxes filled and the flags left on the keybook. Dialog answers are queued before the
 * call is entered, because the questions are asked while the Tab is handled. The cases cover the
 * own call, dupes on the current band and mode, earlier contacts listed from the log, the history
 * lookup with its F11 add, and files that cannot be read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/harness.h"

namespace keybook::test {
namespace {

// Builds one log line with fixed reports 59/57 and date 12/06/2026. Callers pass band, mode and
// time with the trailing blanks the log holds, as in "20 " and "14:00 ".
std::string record(const std::string& call, const std::string& band, const std::string& mode,
                   const std::string& chapter, const std::string& name, const std::string& time,
                   const std::string& comment = "") {
    QsoRecord r = QsoRecord::fromFields(
        {call, "59", "57", chapter, name, band, mode, "12/06/2026", time, comment});
    // `toLine` gives a record without a line end. The CRLF is added so several records can be
    // concatenated into one log string.
    return r.toLine() + "\r\n";
}

class CallsignCheck : public testing::Test {
protected:
    // The files must be written before `load()` reads them. The default history is an empty file,
    // not a missing one, so only the log decides whether a station is known.
    void start(const std::string& log, const std::string& history = "") {
        h.seedRegistered();  // own call N0CALL, chapter 012
        h.folder.write("cvqsolog.txt", log);
        h.folder.write("cvhistory.txt", history);
        h.load();
    }
    // Types a call into the empty call box and leaves it with Tab, as the operator would.
    void enterCall(const std::string& typed) {
        // An ASSERT in a void helper only leaves this helper. The test goes on, so a wrong focus
        // also shows up as later failures.
        ASSERT_EQ(h.window->focused(), Control::txtCallsign);
        h.keys(typed);
        h.tab();
    }
    Harness h;
};

// The call is typed in lower case with a plain zero. The refusal shows that the comparison with
// N0CALL still matches after the call box's upper-casing and its handling of the zero.
TEST_F(CallsignCheck, OwnCallIsRefusedEvenWithItsZeroSlashed) {
    start("");
    enterCall("n0call");
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text, "W A K E   U P!  Y O U  C A N 'T  W O R K  Y O U R S E L F!");
    EXPECT_EQ(h.dialogs.shown()[0].title, "Invalid");
    EXPECT_EQ(h.dialogs.shown()[0].icon, Icon::Exclamation);
    // The refused call is removed and focus stays in the call box, so the operator starts the
    // entry again.
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_EQ(h.window->focused(), Control::txtCallsign);
}

TEST_F(CallsignCheck, DupeAnsweredYesIsMarkedAndStillListed) {
    start(record("K1ABC", "20 ", "PHN", "042", "ANN", "14:00 ", "DUPE"));
    // The queued answer is matched by this part of the dialog text and is used when the dupe
    // question appears at Tab.
    h.dialogs.answerYes("is a Dupe this Band & Mode");
    enterCall("K1ABC");
    ASSERT_GE(h.dialogs.shown().size(), 1u);
    EXPECT_EQ(h.dialogs.shown()[0].text,
              "K1ABC  ANN       is a Dupe this Band & Mode worked 12/06/2026 14:00   Do You wish to continue?");
    EXPECT_EQ(h.dialogs.shown()[0].title, "");
    // With No preselected, a plain Enter abandons the dupe.
    EXPECT_EQ(h.dialogs.shown()[0].preselected, Answer::No);
    // Answering Yes keeps the entry: the comment reads DUPE, the earlier contact is still listed,
    // and its chapter is copied in.
    EXPECT_EQ(h.window->text(Control::txtComment), "DUPE");
    EXPECT_NE(h.window->text(Control::txtPrevCon).find("K1ABC"), std::string::npos);
    EXPECT_EQ(h.window->text(Control::txtChapter), "042");
}

TEST_F(CallsignCheck, DupeAnsweredNoAbandonsTheEntry) {
    start(record("K1ABC", "20 ", "PHN", "042", "ANN", "14:00 "));
    h.dialogs.answerNo("is a Dupe this Band & Mode");
    enterCall("K1ABC");
    EXPECT_EQ(h.window->text(Control::txtCallsign), "");
    EXPECT_EQ(h.window->text(Control::txtChapter), "");
    EXPECT_EQ(h.keybook->WritHist(), 1);  // the prompt still goes into the hidden box
}

// The three K1ABC contacts are on 40 CW, 80 PHN and 15 DIG, none matching the 20 PHN used by the
// dupe test. The W2XYZ line between them must not be listed.
TEST_F(CallsignCheck, EarlierContactsAreListedOldestFirstAndTheLastCopied) {
    start(record("K1ABC", "40 ", "CW ", "005", "ANN", "10:00 ") +
          record("W2XYZ", "20 ", "PHN", "007", "BOB", "10:30 ") +
          record("K1ABC", "80 ", "PHN", "006", "ANNIE", "11:00 ") +
          record("K1ABC", "15 ", "DIG", "042", "ANNA", "12:00 "));
    enterCall("K1ABC");
    EXPECT_TRUE(h.dialogs.shown().empty());  // other bands and modes are no dupes
    const std::string listed = h.window->text(Control::txtPrevCon);
    // Each listed line holds date, time, call, reports, chapter, name, band and mode in fixed
    // columns, in log order, oldest first.
    EXPECT_EQ(listed,
              "  12/06/2026  10:00   K1ABC    59    57    005 ANN     40  CW  \r\n"
              "  12/06/2026  11:00   K1ABC    59    57    006 ANNIE   80  PHN \r\n"
              "  12/06/2026  12:00   K1ABC    59    57    042 ANNA    15  DIG \r\n");
    EXPECT_EQ(h.window->text(Control::txtChapter), "042");
    // The copied name keeps the log's seven-character padding. The history path below gives ANN
    // unpadded.
    EXPECT_EQ(h.window->text(Control::txtName), "ANNA   ");
    // Copied, then replaced by the defaults once the Tab arrived in the report box.
    EXPECT_EQ(h.window->text(Control::txtYears), "59");
    // The previous-contacts box takes the place of the recent-log box while the listing is shown.
    EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon));
    EXPECT_FALSE(h.window->isVisible(Control::txtRecentLog));
    // The copied chapter went through the chapter check.
    EXPECT_EQ(h.keybook->chpfocck(), "no");
    // `delayinsert` 1 is also what an accepted chapter leaves in the chapter tests.
    EXPECT_EQ(h.keybook->delayinsert(), 1);
    EXPECT_EQ(h.window->focused(), Control::txtYears);
}

TEST_F(CallsignCheck, EarlierContactsAreShownInPlaceOfTheCounterGrid) {
    start(record("K1ABC", "40 ", "CW ", "005", "ANN", "10:00 "));
    // Turning the counters on first makes their frame visible, so the listing has to replace it.
    h.keybook->menuClicked(Menu::mnuCounters);
    ASSERT_TRUE(h.window->isVisible(Control::frmCounters));
    enterCall("K1ABC");
    EXPECT_TRUE(h.window->isVisible(Control::txtPrevCon));
    EXPECT_FALSE(h.window->isVisible(Control::frmCounters));
}

TEST_F(CallsignCheck, HistoryFillsChapterAndNameWhenTheLogDoesNotKnowTheStation) {
    // History lines are quoted fields of call, chapter and name. K1ABC appears twice, and the
    // first entry, 042 ANN, is the one expected in the boxes.
    start("", "\"W9OLD\",\"012\",\"OLDIE\"\r\n\"K1ABC\",\"042\",\"ANN\"\r\n\"K1ABC\",\"043\",\"SECOND\"\r\n");
    enterCall("K1ABC");
    // With no log contact, the box holds only this notice instead of a listing.
    EXPECT_EQ(h.window->text(Control::txtPrevCon), "     The input data below is from the History File");
    EXPECT_EQ(h.window->text(Control::txtChapter), "042");
    EXPECT_EQ(h.window->text(Control::txtName), "ANN");
    EXPECT_EQ(h.keybook->N(), 1);  // the chapter check ran and found 042 new
    // `WritHist` 0 here, unlike the unknown-station case, since a station found in history gets no
    // F11 prompt.
    EXPECT_EQ(h.keybook->WritHist(), 0);
}

TEST_F(CallsignCheck, HistoryChapterOfOneBlankTakesTheOwnChapter) {
    // The chapter field of one blank ends as 012, the registered chapter, which is the same value
    // an empty chapter box gets in the chapter tests.
    start("", "\"K1ABC\",\" \",\"ANN\"\r\n");
    enterCall("K1ABC");
    EXPECT_EQ(h.window->text(Control::txtChapter), "012");
}

TEST_F(CallsignCheck, UnknownStationIsPromptedForTheHistoryAdd) {
    start("", "");
    enterCall("K1ABC");
    EXPECT_EQ(h.window->text(Control::txtPrevCon),
              "     No previous contact or history for this station\r\n"
              "     Enter all information and Press F11\r\n"
              "     to add info to History file");
    // `WritHist` 1 records that the F11 prompt was given. A successful add below sets it back to
    // 0.
    EXPECT_EQ(h.keybook->WritHist(), 1);
    EXPECT_EQ(h.window->focused(), Control::txtYears);
    EXPECT_EQ(h.window->text(Control::txtYears), "59");  // the report box's own defaults
}

TEST_F(CallsignCheck, HistoryOffSkipsTheLookup) {
    start("", "\"K1ABC\",\"042\",\"ANN\"\r\n");
    // Switching the lookup off is announced by a single dialog. After that, a station only in
    // history behaves like an unknown one.
    h.keybook->menuClicked(Menu::mnuHistoryFileOff);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"Search of the History File is turned OFF"});
    enterCall("K1ABC");
    EXPECT_EQ(h.window->text(Control::txtChapter), "");
    EXPECT_EQ(h.keybook->WritHist(), 1);
}

TEST_F(CallsignCheck, HistoryAddAppendsAndLogsThroughInsert) {
    start("", "");
    enterCall("K1ABC");
    h.window->setText(Control::txtChapter, "042");
    // The blanks around the name are dropped in the written line. The add ends by posting an
    // Insert key rather than logging directly.
    h.window->setText(Control::txtName, " ANN ");
    h.dialogs.answerYes("Do you wish to log this contact?");
    h.keybook->menuClicked(Menu::mnuHistFileAdd);
    EXPECT_EQ(h.folder.read("cvhistory.txt"), "\"K1ABC\",\"042\",\"ANN\"\r\n");
    EXPECT_EQ(h.window->postedKeys, std::vector<int>{key::kInsert});
    EXPECT_EQ(h.keybook->WritHist(), 0);

    h.dialogs.clear();
    // A second F11 for the same call is refused and the history file keeps its single line.
    h.keybook->menuClicked(Menu::mnuHistFileAdd);  // F11 a second time
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"Callsign is already in the Log or History File"});
    EXPECT_EQ(h.folder.read("cvhistory.txt"), "\"K1ABC\",\"042\",\"ANN\"\r\n");
}

TEST_F(CallsignCheck, HistoryAddNeedsAChapterAndReportsAFailedWrite) {
    start("", "");
    enterCall("K1ABC");
    // With no chapter the add is refused and focus moves to the chapter box. The second attempt
    // below gets past the chapter and fails on the write.
    h.keybook->menuClicked(Menu::mnuHistFileAdd);
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{"You must enter a Chapter Number"});
    EXPECT_EQ(h.window->focused(), Control::txtChapter);

    h.dialogs.clear();
    h.window->setText(Control::txtChapter, "042");
    // Makes appending to the history file fail.
    h.files.failAppendsTo = {"cvhistory.txt"};
    h.keybook->menuClicked(Menu::mnuHistFileAdd);
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("could not be added"), std::string::npos);
    EXPECT_EQ(h.keybook->WritHist(), 1);  // not reported as added: F11 can be tried again
    // A failed add leaves the call in its box rather than clearing the entry.
    EXPECT_EQ(h.window->text(Control::txtCallsign), "K1ABC");
}

TEST_F(CallsignCheck, MissingLogIsReportedOnceByEachCheck) {
    start("");
    // The log is removed after load, so only the checks run at Tab meet its absence.
    std::filesystem::remove(h.folder.path() / "cvqsolog.txt");
    enterCall("K1ABC");
    // Two dialogs: the dupe check and the previous-contact listing each open the log and report
    // separately, in that order.
    ASSERT_EQ(h.dialogs.shown().size(), 2u);
    EXPECT_NE(h.dialogs.shown()[0].text.find("checking Log for Dupes"), std::string::npos);
    EXPECT_NE(h.dialogs.shown()[1].text.find("checking Log for Previous Contacts"), std::string::npos);
}

// Without the operator's own call the call-sign check cannot run; Insert then logs nothing,
// since the contact was never checked.
TEST_F(CallsignCheck, AnUncheckedCallIsNotLoggedWhenTheRegistrationCannotBeRead) {
    start("");
    // The registration file is removed after load, so it is missing only when the call is checked.
    std::filesystem::remove(h.folder.path() / "LogOnFile.txt");
    // The call is typed in lower case; the box holds it upper-cased afterwards.
    h.typeContact("k1abc", "59", "59", "42", "ANN");
    h.pressInsert();
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), "");
    ASSERT_FALSE(h.dialogs.texts().empty());
    for (const std::string& text : h.dialogs.texts())
        EXPECT_NE(text.find("cannot be read, so this call sign was not checked"), std::string::npos) << text;
    // The unchecked call stays in the box instead of being cleared.
    EXPECT_EQ(h.window->text(Control::txtCallsign), "K1ABC");
}

}  // namespace
}  // namespace keybook::test
