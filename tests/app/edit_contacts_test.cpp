/*
 * Tests the Edit Contacts table. `start()` writes a log, loads, opens the table from its menu and
 * keeps the `ContactEditor` the keybook returns. `setCell` checks and normalises a cell with the
 * main window's entry rules and marks its row changed. Nothing reaches cvqsolog.txt until
 * `save()`, which keeps the previous log as a numbered copy and recounts the chapters worked and
 * totals. Other tests cover deleting and inserting rows, dupe marking with consent, undo of the
 * last save, contacts logged in the main window while edits wait, failed or overridden saves,
 * closing or exiting with edits pending, and a save killed mid-way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "app/edit/contact_editor.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Builds a record with reports 59/59, name ANN and date 12/06/2026. Band, mode and time are given
// here without padding.
QsoRecord rec(const std::string& call, const std::string& band, const std::string& mode,
              const std::string& chapter, const std::string& time = "10:00",
              const std::string& comment = "") {
    return QsoRecord::fromFields({call, "59", "59", chapter, "ANN", band, mode, "12/06/2026", time, comment});
}
std::string line(const QsoRecord& r) { return r.toLine() + "\r\n"; }

// Turns a column into its cell index for reading table cells.
constexpr int col(ContactColumn c) { return static_cast<int>(c); }

class EditContacts : public testing::Test {
protected:
    void start(const std::string& log) {
        h.seedRegistered();
        h.folder.write("cvqsolog.txt", log);
        h.load();
        // Dialogs from loading are cleared, so each test sees only those the editor raises.
        h.dialogs.clear();
        h.keybook->menuClicked(Menu::mnuEditContacts);
        ASSERT_TRUE(h.contactTable.isShown());
        editor = h.keybook->contactEditor();
        ASSERT_NE(editor, nullptr);
    }
    std::string log() const { return h.folder.read("cvqsolog.txt"); }

    Harness h;
    ContactEditor* editor = nullptr;
};

TEST_F(EditContacts, OpensOnEveryContactWithTheNewestSelected) {
    // The literal is split after \xD8 so the hex escape does not swallow the B. 0xD8 is the
    // character the call box uses for a typed zero.
    start(line(rec("K1A", "20", "PHN", "042")) + line(rec("W\xD8" "B", "40", "CW", "007", "10:05", "NCV")));
    ASSERT_EQ(h.contactTable.rows().size(), 2u);
    // The first cell is the contact's 1-based number; the rest follow the log's field order.
    EXPECT_THAT(h.contactTable.rows()[1].cells,
                ElementsAre("2", "W\xD8" "B", "59", "59", "007", "ANN", "40", "CW", "12/06/2026", "10:05", "NCV"));
    // The newest contact is the last row, index 1.
    EXPECT_EQ(h.contactTable.selectedRow(), 1);
    EXPECT_FALSE(h.contactTable.saveEnabled());
    EXPECT_TRUE(h.dialogs.shown().empty());
}

TEST_F(EditContacts, ANameAndAChapterCorrectedAndSavedAndTheCountersFollow) {
    const std::string first = line(rec("K1A", "20", "PHN", "042"));
    const std::string third = line(rec("K3C", "20", "CW", "042", "10:10"));
    const std::string before = first + line(rec("K2B", "40", "PHN", "007", "10:05")) + third;
    start(before);

    // As in the entry boxes, the name is upper-cased and the chapter padded to three digits.
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Name, "bob"));
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Chapter, "3"));
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Name)), "BOB");
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Chapter)), "003");
    EXPECT_TRUE(h.contactTable.rows()[1].changed);
    EXPECT_EQ(log(), before) << "nothing reaches the log before Save";

    ASSERT_TRUE(editor->save());
    QsoRecord corrected = rec("K2B", "40", "PHN", "003", "10:05");
    // The saved name carries the seven-character width the log holds.
    corrected.name = "BOB    ";
    EXPECT_EQ(log(), first + line(corrected) + third);
    // The log as it was before the save is kept as cvqsolog.txt.1, and the table's status names
    // that copy.
    EXPECT_EQ(h.folder.read("cvqsolog.txt.1"), before);
    // Chapters worked are recounted from the saved log in log order. 007 is gone because no
    // contact keeps it.
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n\"003\"\r\n");
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042", "003"));
    // All three contacts count toward `ttot`; none is a dupe.
    EXPECT_EQ(h.keybook->counters().ttot, 3);
    EXPECT_THAT(h.window->text(Control::txtRecentLog), HasSubstr("003 BOB"));
    EXPECT_THAT(h.contactTable.status(), HasSubstr("cvqsolog.txt.1"));
    EXPECT_FALSE(h.contactTable.rows()[1].changed);
    EXPECT_TRUE(h.contactTable.undoEnabled());
    EXPECT_TRUE(h.dialogs.shown().empty()) << h.dialogs.texts().front();
}

// A refused edit: the column, the text typed and the single dialog expected.
struct RefusedCell {
    ContactColumn column;
    const char* typed;
    const char* message;
};

class RefusedCells : public EditContacts, public testing::WithParamInterface<RefusedCell> {};

TEST_P(RefusedCells, SaysWhyAndKeepsTheCell) {
    const std::string before = line(rec("K1A", "20", "PHN", "042"));
    start(before);
    const RefusedCell& c = GetParam();
    const std::vector<ContactRow> rows = h.contactTable.rows();
    EXPECT_FALSE(editor->setCell(0, c.column, c.typed));
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{c.message});
    // A refused cell leaves the row, the document's change state and the Save button as they were.
    EXPECT_EQ(h.contactTable.rows()[0].cells, rows[0].cells);
    EXPECT_FALSE(editor->document().hasChanges());
    EXPECT_FALSE(h.contactTable.saveEnabled());
}

// Chapter 555 goes through the chapter table like the chapter box. An empty Rcvd is reported as
// incomplete input, while an empty call is an invalid callsign. Dates must be real mm/dd/yyyy
// dates and times hh:mm below 24:00.
INSTANTIATE_TEST_SUITE_P(
    EntryRules, RefusedCells,
    testing::Values(RefusedCell{ContactColumn::Call, "W12", "Invalid Callsign"},
                    RefusedCell{ContactColumn::Call, "n0call", "W A K E   U P!  Y O U  C A N 'T  W O R K  Y O U R S E L F!"},
                    RefusedCell{ContactColumn::Call, "", "Invalid Callsign"},
                    RefusedCell{ContactColumn::Sent, "5X", "Invalid Entry"},
                    RefusedCell{ContactColumn::Rcvd, "", "You Must complete all Input to Log a Contact"},
                    RefusedCell{ContactColumn::Chapter, "ABC", "Invalid Entry"},
                    RefusedCell{ContactColumn::Chapter, "555", "555 is an invalid Chapter Number"},
                    RefusedCell{ContactColumn::Band, "30", "Choose the band from the list: 160, 80, 40, 20, 15, 10, 6, 2."},
                    RefusedCell{ContactColumn::Mode, "SSB", "Choose the mode from the list: PHN, CW, DIG."},
                    RefusedCell{ContactColumn::Date, "02/30/2026", "The date must be written mm/dd/yyyy, for example 12/07/2026."},
                    RefusedCell{ContactColumn::Date, "2026-12-06", "The date must be written mm/dd/yyyy, for example 12/07/2026."},
                    RefusedCell{ContactColumn::Time, "24:00", "The time must be written hh:mm (UTC), for example 15:30."},
                    RefusedCell{ContactColumn::Time, "1530", "The time must be written hh:mm (UTC), for example 15:30."}));

TEST_F(EditContacts, CellsTakeTheEntryBoxesTypingRules) {
    // `keyPress` filters typed characters per column. In the call, 0 becomes 0xD8. Letters are
    // upper-cased in call and name but not in the comment. A double quote returns 0 in all three
    // text columns.
    EXPECT_EQ(ContactEditor::keyPress(ContactColumn::Call, '0'), 0xD8);
    EXPECT_EQ(ContactEditor::keyPress(ContactColumn::Call, 'k'), 'K');
    EXPECT_EQ(ContactEditor::keyPress(ContactColumn::Name, 'b'), 'B');
    EXPECT_EQ(ContactEditor::keyPress(ContactColumn::Comment, 'x'), 'x');
    for (ContactColumn c : {ContactColumn::Call, ContactColumn::Name, ContactColumn::Comment})
        EXPECT_EQ(ContactEditor::keyPress(c, '"'), 0);

    start(line(rec("K1A", "20", "PHN", "042")));
    // The special chapters as the chapter box applies them, and the call's zero.
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Chapter, "599"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Chapter)), "000");
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Comment)), "NCV");
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Chapter, "600"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Comment)), "BNCV");
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Chapter, "42"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Comment)), "");
    // The quote is removed from the call and the 0 becomes 0xD8.
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Call, "w0\"xyz"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Call)), "W\xD8XYZ");
    // A one-digit hour is padded, so 9:05 becomes 09:05. The name below is cut to seven
    // characters.
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Time, "9:05"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Time)), "09:05");
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "BARTHOLOMEW"));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Name)), "BARTHOL");
}

// W12 is already in the log. Saving after an edit to another cell of its row still refuses it,
// naming contact 1 and writing nothing.
TEST_F(EditContacts, AnImplausibleCallLoggedEarlierIsNamedWhenItsContactIsSaved) {
    const std::string before = line(rec("W12", "20", "PHN", "042"));
    start(before);
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(h.dialogs.texts().back(), "Invalid Callsign\r\n(contact 1; nothing was saved)");
    EXPECT_EQ(log(), before);
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Call, "W1Z"));
    EXPECT_TRUE(editor->save());
}

TEST_F(EditContacts, DeletesOnlyAfterConfirmation) {
    const std::string kept = line(rec("K1A", "20", "PHN", "042"));
    const std::string before = kept + line(rec("K2B", "20", "PHN", "007", "10:05"));
    start(before);
    // Delete asks first with No preselected; answering No keeps both rows.
    h.dialogs.answerNo("Delete the contact with");
    EXPECT_FALSE(editor->deleteContact(1));
    EXPECT_EQ(h.contactTable.rows().size(), 2u);
    EXPECT_EQ(h.dialogs.shown().back().preselected, Answer::No);

    h.dialogs.answerYes("Delete the contact with");
    ASSERT_TRUE(editor->deleteContact(1));
    EXPECT_EQ(h.contactTable.rows().size(), 1u);
    // Deleting changes only the table; the log loses the row at save.
    EXPECT_EQ(log(), before);
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(log(), kept);
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042"));
}

TEST_F(EditContacts, AContactEditedIntoOrOutOfADupeHasItsCommentSetWithConsent) {
    start(line(rec("K1A", "20", "PHN", "042")) + line(rec("K2B", "20", "PHN", "007", "10:05")));
    h.dialogs.answerYes("is now a dupe");
    // Giving K2B the call K1A makes it a dupe of row 0 on 20 PHN. The Yes answer sets its comment
    // to DUPE, and the saved dupe is left out of `ttot`.
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Call, "K1A"));
    ASSERT_EQ(h.dialogs.shown().size(), 1u);
    EXPECT_THAT(h.dialogs.shown()[0].text, HasSubstr("K1A on 20 PHN at 12/06/2026 10:05 is now a dupe"));
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Comment)), "DUPE");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(h.keybook->counters().ttot, 1) << "a dupe is not counted";

    // Moved to another band it is no dupe any more; the operator keeps the comment here.
    h.dialogs.answerNo("is no longer a dupe");
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Band, "40"));
    EXPECT_THAT(h.dialogs.shown().back().text, HasSubstr("is no longer a dupe"));
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Comment)), "DUPE");
    // Deleting the first of a pair clears the second, once confirmed.
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Band, "20"));  // a dupe again, already marked
    h.dialogs.answerYes("Delete the contact with");  // delete
    h.dialogs.answerYes("is no longer a dupe");  // clear DUPE
    // Deleting row 0 leaves the former dupe as row 0, and the second Yes clears its DUPE.
    ASSERT_TRUE(editor->deleteContact(0));
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Comment)), "");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(h.keybook->counters().ttot, 1);
    // Every queued answer was used, so each expected question was asked.
    EXPECT_TRUE(h.dialogs.allAnswersUsed());
}

TEST_F(EditContacts, AMissedContactIsInsertedAtItsPlaceInTime) {
    const std::string first = line(rec("K1A", "20", "PHN", "042", "10:00"));
    const std::string last = line(rec("K2B", "20", "PHN", "007", "10:20"));
    start(first + last);
    // Inserting after row 1 gives a new row at index 2, with band and time copied from row 1.
    const int row = editor->insertContact(1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(h.contactTable.cell(2, col(ContactColumn::Time)), "10:20");
    EXPECT_EQ(h.contactTable.cell(2, col(ContactColumn::Band)), "20");

    // Incomplete, it is not written.
    EXPECT_FALSE(editor->save());
    EXPECT_THAT(h.dialogs.texts().back(), HasSubstr("You Must complete all Input to Log a Contact"));
    // The save fails on the incomplete new row, which is selected so the operator can see which
    // contact blocked it.
    EXPECT_EQ(h.contactTable.selectedRow(), 2);
    EXPECT_EQ(log(), first + last);

    ASSERT_TRUE(editor->setCell(2, ContactColumn::Call, "K9X"));
    ASSERT_TRUE(editor->setCell(2, ContactColumn::Sent, "57"));
    ASSERT_TRUE(editor->setCell(2, ContactColumn::Rcvd, "55"));
    ASSERT_TRUE(editor->setCell(2, ContactColumn::Chapter, "1"));
    // Time 10:10 moves the new row between 10:00 and 10:20, to index 1, and the selection follows
    // it.
    ASSERT_TRUE(editor->setCell(2, ContactColumn::Time, "10:10"));
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Call)), "K9X");
    EXPECT_EQ(h.contactTable.selectedRow(), 1);
    ASSERT_TRUE(editor->save());
    const QsoRecord missed = QsoRecord::fromFields(
        {"K9X", "57", "55", "001", "", "20", "PHN", "12/06/2026", "10:10", ""});
    EXPECT_EQ(log(), first + line(missed) + last);
    EXPECT_EQ(h.keybook->counters().ttot, 3);
    // Chapters worked follow the new log order: 042, 001, 007.
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042", "001", "007"));
}

TEST_F(EditContacts, AContactAddedToAnEmptyLogNeedsItsBandModeDateAndTime) {
    start("");
    // In an empty log the new row has no neighbour to copy from. Save therefore reports band
    // first, then time once band, mode and date are set.
    ASSERT_EQ(editor->insertContact(-1), 0);
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Call, "K9X"));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Sent, "59"));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Rcvd, "59"));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Chapter, "42"));
    EXPECT_FALSE(editor->save());
    EXPECT_THAT(h.dialogs.texts().back(), HasSubstr("Choose the band from the list"));
    for (auto [c, text] : {std::pair{ContactColumn::Band, "20"}, {ContactColumn::Mode, "CW"},
                           {ContactColumn::Date, "12/06/2026"}})
        ASSERT_TRUE(editor->setCell(0, c, text));
    EXPECT_FALSE(editor->save());
    EXPECT_THAT(h.dialogs.texts().back(), HasSubstr("The time must be written hh:mm"));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Time, "10:00"));
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(log(), line(QsoRecord::fromFields({"K9X", "59", "59", "042", "", "20", "CW", "12/06/2026", "10:00", ""})));
    EXPECT_EQ(h.keybook->counters().ttot, 1);
}

TEST_F(EditContacts, UndoOfTheLastSavePutsTheLogAndCountersBack) {
    const std::string before = line(rec("K1A", "20", "PHN", "042")) + line(rec("K2B", "40", "PHN", "007", "10:05"));
    start(before);
    ASSERT_TRUE(editor->setCell(1, ContactColumn::Chapter, "3"));
    ASSERT_TRUE(editor->save());
    const std::string saved = log();
    // Undo asks first. It then restores the log from the kept copy, keeps the undone log as .2,
    // recounts chapters, refreshes the table and disables undo.
    h.dialogs.answerYes("Put the log back as it was");
    ASSERT_TRUE(editor->undoLastSave());
    EXPECT_EQ(log(), before);
    EXPECT_EQ(h.folder.read("cvqsolog.txt.2"), saved) << "the undone save is kept too";
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n\"007\"\r\n");
    EXPECT_EQ(h.contactTable.cell(1, col(ContactColumn::Chapter)), "007");
    EXPECT_FALSE(h.contactTable.undoEnabled());
}

TEST_F(EditContacts, ContactsLoggedWhileEditsPendAreKeptBySave) {
    start(line(rec("K1A", "20", "PHN", "042")));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    // The operator logs a station in the main window with the table still open.
    h.keys("K4D");
    h.tab(3);
    h.keys("7");
    h.tab();
    h.pressInsert();
    ASSERT_THAT(log(), HasSubstr("\"K4D     \""));
    // While edits wait, the new contact is reported in the table's status instead of being added
    // as a row.
    EXPECT_THAT(h.contactTable.status(), HasSubstr("1 contact was logged since"));

    // Save keeps both the edited row and the newly logged K4D, in the log and in the table.
    ASSERT_TRUE(editor->save());
    const std::string now = log();
    EXPECT_THAT(now, HasSubstr("\"ANNE   \""));
    EXPECT_THAT(now, HasSubstr("\"K4D     \""));
    EXPECT_EQ(h.contactTable.rows().size(), 2u);
    EXPECT_EQ(h.keybook->counters().ttot, 2);

    // With nothing pending, the table simply shows the next contact logged.
    h.keys("K5E");
    h.tab(3);
    h.keys("7");
    h.tab();
    h.pressInsert();
    // With nothing pending, the new contact becomes a row and is selected.
    EXPECT_EQ(h.contactTable.rows().size(), 3u);
    EXPECT_EQ(h.contactTable.selectedRow(), 2);
}

TEST_F(EditContacts, AFailedSaveLeavesTheLogAndKeepsTheEdits) {
    const std::string before = line(rec("K1A", "20", "PHN", "042"));
    start(before);
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    // Makes writing the log fail. The edit stays marked changed, and a later save succeeds.
    h.files.failWritesTo = {"cvqsolog.txt"};
    EXPECT_FALSE(editor->save());
    EXPECT_THAT(h.dialogs.texts().back(), HasSubstr("The log could not be saved (Disk full)"));
    EXPECT_EQ(log(), before);
    EXPECT_TRUE(h.contactTable.rows()[0].changed);
    h.files.failWritesTo.clear();
    ASSERT_TRUE(editor->save());
    EXPECT_THAT(log(), HasSubstr("\"ANNE   \""));
}

TEST_F(EditContacts, ALogChangedByAnotherProgramIsNotOverwritten) {
    start(line(rec("K1A", "20", "PHN", "042")));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    const std::string elsewhere = line(rec("K1A", "20", "PHN", "042", "11:11"));
    // The log is rewritten behind the editor. Save then refuses and leaves that log in place.
    h.folder.write("cvqsolog.txt", elsewhere);
    EXPECT_FALSE(editor->save());
    EXPECT_THAT(h.dialogs.texts().back(), HasSubstr("changed outside Keybook"));
    EXPECT_EQ(log(), elsewhere);
}

TEST_F(EditContacts, ClosingWithEditsPendingAsksToSave) {
    start(line(rec("K1A", "20", "PHN", "042")));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    // Closing with edits pending asks to save. Yes saves, and No drops the edit.
    h.dialogs.answerYes("are not saved");
    ASSERT_TRUE(editor->close());
    EXPECT_FALSE(h.contactTable.isShown());
    EXPECT_THAT(log(), HasSubstr("\"ANNE   \""));

    h.keybook->menuClicked(Menu::mnuEditContacts);
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "AL"));
    h.dialogs.answerNo("are not saved");
    ASSERT_TRUE(editor->close());
    EXPECT_THAT(log(), HasSubstr("\"ANNE   \""));
    h.keybook->menuClicked(Menu::mnuEditContacts);
    // The reopened table shows ANNE from the log, not the dropped AL.
    EXPECT_EQ(h.contactTable.cell(0, col(ContactColumn::Name)), "ANNE");
}

TEST_F(EditContacts, ExitWithEditsPendingOffersToSaveThemFirst) {
    start(line(rec("K1A", "20", "PHN", "042")));
    ASSERT_TRUE(editor->setCell(0, ContactColumn::Name, "ANNE"));
    // Answers are used in order: confirm the exit, then save the pending edit before the end
    // request.
    h.dialogs.answerYes("Exit Keybook?");  // exit
    h.dialogs.answerYes("are not saved");  // save
    h.keybook->menuClicked(Menu::mnuExit);
    EXPECT_EQ(h.app.endRequests, 1);
    EXPECT_FALSE(h.contactTable.isShown());
    EXPECT_THAT(log(), HasSubstr("\"ANNE   \""));
}

TEST_F(EditContacts, AReviewLineOpensItsContact) {
    start(line(rec("K1A", "20", "PHN", "042")) + line(rec("K1A", "20", "PHN", "042", "10:05")) +
          line(rec("K3C", "20", "PHN", "007", "10:10")));
    h.contactTable.hide();
    h.keybook->menuClicked(Menu::mnuReviewLog);
    ASSERT_THAT(h.window->text(Control::txtPrevCon), HasSubstr("10:05  K1A"));
    h.keybook->listingLineChosen(1);
    EXPECT_TRUE(h.contactTable.isShown());
    EXPECT_EQ(h.contactTable.selectedRow(), 1);
    // The heading and lines of other listings open nothing.
    h.contactTable.hide();
    h.keybook->listingLineChosen(0);
    EXPECT_FALSE(h.contactTable.isShown());
    h.keybook->menuClicked(Menu::mnuSearchLog);
    h.keybook->listingLineChosen(1);
    EXPECT_FALSE(h.contactTable.isShown());
    // The call check lists earlier contacts in the same box, without the review knowing.
    h.keybook->menuClicked(Menu::mnuReviewLog);
    h.keys("K1A");
    h.dialogs.answerYes("is a Dupe this Band & Mode");  // a dupe on this band and mode: go on
    h.tab();
    // The call check's lines put three blanks before the call, where the review's put two.
    ASSERT_THAT(h.window->text(Control::txtPrevCon), HasSubstr("10:05   K1A"));
    ASSERT_THAT(h.window->text(Control::txtPrevCon), testing::Not(HasSubstr("worked on")));
    h.keybook->listingLineChosen(1);
    EXPECT_FALSE(h.contactTable.isShown());
}

// A save killed the moment the new log is in place, before the chapters worked follow it
// (a child process, so the kill is real): the next start counts them again from the log as
// Recount does, says so in the status bar only, and removes the half-written copy a kill
// inside a write leaves.
TEST(EditContactsKilled, TheNextStartCountsAgainWhatTheReplacedLogNoLongerMatches) {
    Harness h;
    h.seedRegistered();
    h.folder.write("cvqsolog.txt", line(rec("K1A", "20", "PHN", "042")) + line(rec("K2B", "40", "PHN", "007", "10:05")));
    h.folder.write("chapsworked.txt", "\"042\"\r\n\"007\"\r\n");
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        // The child is killed right after the log is written, before chapsworked.txt is updated.
        h.files.killAfterWriting = {"cvqsolog.txt"};
        h.load();
        h.keybook->menuClicked(Menu::mnuEditContacts);
        ContactEditor* editor = h.keybook->contactEditor();
        if (editor && editor->setCell(1, ContactColumn::Chapter, "3")) editor->save();
        ::_exit(3);  // the save did not reach the log
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child must end by SIGKILL. An exit code of 3 means the save never reached the log.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_THAT(h.folder.read("cvqsolog.txt"), HasSubstr("\"003\""));
    ASSERT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n\"007\"\r\n") << "the kill came before the recount";
    // A leftover .new file, as a killed write leaves it, that the next start has to remove.
    h.folder.write("BonusCall.txt.new", "\"HALF");  // as a kill inside a write leaves it

    // Loading again recounts chapters from the log, so 007 gives way to 003. This is reported in
    // the status bar, with no dialog.
    h.load();
    EXPECT_EQ(h.folder.read("chapsworked.txt"), "\"042\"\r\n\"003\"\r\n");
    EXPECT_THAT(h.window->list(Control::lstChptrswrked), ElementsAre("042", "003"));
    EXPECT_FALSE(h.folder.exists("KeybookRecount.txt"));
    EXPECT_FALSE(h.folder.exists("BonusCall.txt.new"));
    EXPECT_THAT(h.window->statusTexts, ElementsAre(HasSubstr("ended during an Edit Contacts save")));
    EXPECT_EQ(h.dialogs.texts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace keybook::test
