// The Edit Contacts window over a real log on disk, opened and worked from the keyboard as
// the operator works it; message boxes are real and answered by script.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "gui_support.h"
#include "logbook/qso_record.h"
#include "gui/qt_application.h"
#include "gui/qt_contact_table.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using qt::QtApplication;
using qt::QtContactTable;

// Builds one log line with fixed reports "59"/"59", mode PHN and date 12/06/2026, ended by CRLF as
// the log file uses.
std::string line(const char* call, const char* chapter, const char* name, const char* band,
                 const char* time, const char* comment = "") {
    return QsoRecord::fromFields({call, "59", "59", chapter, name, band, "PHN", "12/06/2026", time, comment})
               .toLine() +
           "\r\n";
}

class EditContactsWindow : public testing::Test {
protected:
    void SetUp() override {
        folder.write("CVChapters.txt", supplyChapterTable());
        folder.write("LogOnFile.txt", registrationLine());
        folder.write("NoGreeting.txt", "\"NO\"\r\n");
        // The log starts as exactly these three lines, so each test can compare the whole file
        // against before or a rebuilt concatenation.
        folder.write("cvqsolog.txt", before);
    }
    void TearDown() override {
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        // Every expected box must also have been shown; an expectation nobody answered fails here.
        EXPECT_TRUE(answers.allAnswered());
    }
    // Starts Keybook and opens Edit Contacts with Ctrl+E from the call box.
    QtContactTable& open() {
        // The application is made per test, after SetUp has seeded the folder. The last test
        // builds its own so it can rewrite the log first.
        app = std::make_unique<QtApplication>(folder.path());
        app->start();
        EXPECT_TRUE(bringToFront(*app->mainWindow()));
        pressKey(*app->mainWindow(), Qt::Key_E, Qt::ControlModifier);
        QtContactTable& table = app->mainWindow()->contactTable();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&table));
        // Waits up to 2000 ms for focus to land on the table view, since the keys that follow go
        // to whatever has focus.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == table.view(); }, 2000))
            << "the cursor is in the table";
        return table;
    }
    // One key at a time, each to the widget with the cursor then: the first character
    // opens the cell's editor, and the rest go into it.
    void keys(QtContactTable& table, const char* text) {
        for (const char* c = text; *c; ++c) {
            // operatorKeyboard is asked again for each character, because the first one opens an
            // editor and the rest must go into it rather than to the view.
            QTest::keyClick(operatorKeyboard(table), *c);
            settle();
        }
    }
    void key(QtContactTable& table, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, int times = 1) {
        for (int i = 0; i < times; ++i) {
            pressKey(table, k, m);
            settle();
        }
    }
    // A cell's edit is committed a turn of the event loop after Enter and taken a turn later:
    // the turns are counted, not timed, so a slow (sanitized) build waits just as long.
    static void settle() {
        QTest::qWait(5);
        for (int turn = 0; turn < 4; ++turn) QCoreApplication::processEvents();
    }
    std::string cell(QtContactTable& table, int row, int column) {
        // Reads the model's display text, the same strings the operator sees. Column 1 is the
        // call, 4 the chapter and 5 the name.
        return table.view()->model()->index(row, column).data().toString().toStdString();
    }
    std::string log() { return folder.read("cvqsolog.txt"); }

    // Times 10:00, 10:05 and 10:10 give rows 0, 1 and 2 in log order, with the newest contact
    // last.
    const std::string first = line("K1A", "042", "ANN", "20", "10:00");
    const std::string second = line("K2B", "007", "BO", "40", "10:05");
    const std::string third = line("K3C", "042", "CY", "20", "10:10");
    const std::string before = first + second + third;
    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<QtApplication> app;
};

TEST_F(EditContactsWindow, ANameAndAChapterAreCorrectedFromTheKeyboardAndTheCountersFollow) {
    QtContactTable& table = open();
    ASSERT_EQ(table.selectedRow(), 2) << "the newest contact is selected";
    key(table, Qt::Key_Up);
    key(table, Qt::Key_Right, Qt::NoModifier, 4);  // call, sent, received, chapter, name
    keys(table, "bob");
    key(table, Qt::Key_Return);
    key(table, Qt::Key_Left);
    // A single typed "3" is stored as "003": chapter entries are padded to three digits, as cell 4
    // shows below.
    keys(table, "3");
    key(table, Qt::Key_Return);
    EXPECT_EQ(cell(table, 1, 5), "BOB");
    EXPECT_EQ(cell(table, 1, 4), "003");
    EXPECT_EQ(log(), before) << "nothing reaches the log before Save";

    key(table, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(log(), first + line("K2B", "003", "BOB", "40", "10:05") + third);
    // Saving keeps the previous log as cvqsolog.txt.1, byte for byte.
    EXPECT_EQ(folder.read("cvqsolog.txt.1"), before);
    // Rebuilt from the saved log: the chapters 042, 003, 042 give the distinct 042 and 003 in
    // first-seen order, so 007 is gone and the list count is 2.
    EXPECT_EQ(folder.read("chapsworked.txt"), "\"042\"\r\n\"003\"\r\n");
    qt::QtMainWindow& window = *app->mainWindow();
    EXPECT_EQ(window.listCount(Control::lstChptrswrked), 2);
    EXPECT_NE(window.text(Control::txtRecentLog).find("003 BOB"), std::string::npos);
    EXPECT_NE(table.findChild<QLabel*>(QStringLiteral("status"))->text().indexOf(QStringLiteral("cvqsolog.txt.1")), -1);
}

TEST_F(EditContactsWindow, CtrlSWhileACellIsStillBeingTypedInSavesWhatWasTyped) {
    QtContactTable& table = open();
    key(table, Qt::Key_Right, Qt::NoModifier, 4);
    keys(table, "dee");
    // The click goes straight to the open editor without settle or Return, so the save itself must
    // take the uncommitted text.
    QTest::keyClick(operatorKeyboard(table), Qt::Key_S, Qt::ControlModifier);  // no Enter first
    EXPECT_EQ(log(), first + second + line("K3C", "042", "DEE", "20", "10:10"));
}

TEST_F(EditContactsWindow, DeleteAsksAndTheSaveTakesTheContactOut) {
    QtContactTable& table = open();
    key(table, Qt::Key_Up);
    // The first No must leave all three rows; only the second answer, Yes, removes K2B.
    answers.expect("Delete the contact with K2B on 40 PHN at 12/06/2026 10:05", QMessageBox::No);
    key(table, Qt::Key_Delete);
    EXPECT_EQ(table.view()->model()->rowCount(), 3);
    answers.expect("Delete the contact with K2B", QMessageBox::Yes);
    key(table, Qt::Key_Delete);
    EXPECT_EQ(table.view()->model()->rowCount(), 2);
    key(table, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(log(), first + third);
}

TEST_F(EditContactsWindow, AMissedContactIsTypedInAfterInsAndSavedAtItsPlaceInTime) {
    QtContactTable& table = open();
    key(table, Qt::Key_Up, Qt::NoModifier, 2);  // K1A at 10:00
    // Inserting below K1A at row 0 puts the new blank contact at row 1, with the cursor in it.
    key(table, Qt::Key_Insert);
    ASSERT_EQ(table.selectedRow(), 1);
    for (const char* typed : {"k9x", "57", "55", "1"}) {
        keys(table, typed);
        key(table, Qt::Key_Return);
        key(table, Qt::Key_Right);
    }
    key(table, Qt::Key_Right, Qt::NoModifier, 4);  // past name, band, mode and date
    keys(table, "10:07");
    key(table, Qt::Key_Return);
    // The time 10:07 sorts the new row after K2B at 10:05, so it moves from row 1 to row 2 and
    // stays selected.
    EXPECT_EQ(cell(table, 2, 1), "K9X") << "after K2B at 10:05";
    EXPECT_EQ(table.selectedRow(), 2);
    key(table, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(log(), first + second +
                         QsoRecord::fromFields({"K9X", "57", "55", "001", "", "20", "PHN", "12/06/2026", "10:07", ""})
                                 .toLine() +
                         "\r\n" + third);
}

TEST_F(EditContactsWindow, AValueTheCallBoxRefusesIsRefusedWithItsMessage) {
    QtContactTable& table = open();
    answers.expect("Invalid Callsign");
    keys(table, "w12");  // typing in the selected call cell replaces it
    key(table, Qt::Key_Return);
    EXPECT_EQ(cell(table, 2, 1), "K3C");
    // The zero the call box would slash is slashed here too.
    keys(table, "w0xyz");
    key(table, Qt::Key_Return);
    // The zero becomes U+00D8, the slashed capital O, as the call box shows it.
    EXPECT_EQ(cell(table, 2, 1), "W\u00D8XYZ");
}

TEST_F(EditContactsWindow, ASaveIntoAReadOnlyFolderLeavesTheLogAndSaysSo) {
    QtContactTable& table = open();
    key(table, Qt::Key_Right, Qt::NoModifier, 4);
    keys(table, "dee");
    key(table, Qt::Key_Return);
    ::chmod(folder.path().c_str(), 0555);
    // Root writes anywhere; the save is made as an ordinary user then.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Drops the effective user so the read-only mode actually refuses the write.
        ASSERT_EQ(::seteuid(65534), 0);
    }
    answers.expect("The log could not be saved");
    key(table, Qt::Key_S, Qt::ControlModifier);
    if (root) {
        // Root is regained before chmod, since the dropped user does not own the folder and could
        // not restore its mode.
        ASSERT_EQ(::seteuid(0), 0);
    }
    ::chmod(folder.path().c_str(), 0755);
    EXPECT_EQ(log(), before);
    EXPECT_FALSE(folder.exists("cvqsolog.txt.1"));
    EXPECT_EQ(cell(table, 2, 5), "DEE") << "the correction is still there to save again";
    // With write access back, the same unsaved correction saves without being typed again.
    key(table, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(log(), first + second + line("K3C", "042", "DEE", "20", "10:10"));
}

TEST_F(EditContactsWindow, ADoubleClickOnAReviewLineOpensItsContact) {
    // K1A appears twice, at 10:00 and 10:20, so a double-click must pick the contact by its line
    // and not by its call.
    folder.write("cvqsolog.txt", first + line("K1A", "042", "ANN", "20", "10:20") + third);
    app = std::make_unique<QtApplication>(folder.path());
    app->start();
    qt::QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));
    ASSERT_TRUE(pickFromMenu(window, Qt::Key_P, "Review Log…"));
    auto* listing = static_cast<QPlainTextEdit*>(window.widget(Control::txtPrevCon));
    ASSERT_TRUE(listing->isVisible());
    const QTextBlock finding = listing->document()->findBlockByNumber(1);
    ASSERT_NE(finding.text().indexOf(QStringLiteral("10:20  K1A")), -1) << finding.text().toStdString();
    const QRect at = listing->cursorRect(QTextCursor(finding));
    QTest::mouseDClick(listing->viewport(), Qt::LeftButton, Qt::NoModifier, at.center());
    QtContactTable& table = window.contactTable();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    EXPECT_EQ(table.selectedRow(), 1);
}

}  // namespace
}  // namespace keybook::test
