// Corrections made while a contact is typed, in the real window with the operator's keys
// only: a call corrected after its Tab, a band or mode changed between Tab and Insert, a
// menu opened from the call box. What is logged must be what was checked for the call,
// band and mode it is logged with, and the live counts must equal what Recount rebuilds.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "app/keybook.h"
#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "gui/window_handlers.h"
#include "operator_window.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using qt::QtMainWindow;

// The log the cases start from: KC4OP worked on 20 m phone, chapter 042 worked in phone.
const std::string kEarlierLog = logLine("KC4OP", "042", "ANN", "20", "PHN");
const std::string kHistory = "\"K3ZA\",\"011\",\"ZED\"\r\n\"W2OP\",\"017\",\"BOB\"\r\n";

// The cases of the table below drive the window through these, so they are public.
class EntryCorrections : public OperatorWindow {
public:
    void SetUp() override {
        seedRegisteredFolder(folder);
        folder.write("cvqsolog.txt", kEarlierLog);
        folder.write("chapsworked.txt", "\"042\"\r\n");
        folder.write("cvhistory.txt", kHistory);
        start();
    }
    void backToCallAndFix(const char* lastLetter) {  // Shift+Tab End BackSpace letter
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        key(Qt::Key_End);
        key(Qt::Key_Backspace);
        keys(lastLetter);
    }
    QLineEdit* box(Control c) { return qobject_cast<QLineEdit*>(window->widget(c)); }
    std::string text(Control c) { return window->text(c); }
    // The lines logged after the earlier log.
    std::string newLines() { return folder.read("cvqsolog.txt").substr(kEarlierLog.size()); }
};

struct Correction {
    const char* name;
    std::function<void(EntryCorrections&)> operatorKeys;
    std::string logged;  // the new log lines, "" for none
    const char* contacts;  // the counter grid's total afterwards
};

class CorrectionCase : public EntryCorrections, public testing::WithParamInterface<Correction> {};

TEST_P(CorrectionCase, LogsOnlyWhatWasCheckedAndTheCountsEqualARecount) {
    GetParam().operatorKeys(*this);
    EXPECT_TRUE(answers.allAnswered());
    const std::string logged = newLines();
    // Date and time are the clock's: every other field is compared.
    const std::string expected = GetParam().logged;
    if (expected.empty()) {
        EXPECT_EQ(logged, "");
    } else {
        ASSERT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        QsoRecord got = QsoRecord::fromLine(logged.substr(0, logged.find("\r\n")));
        QsoRecord want = QsoRecord::fromLine(expected.substr(0, expected.find("\r\n")));
        got.date = want.date;
        got.time = want.time;
        EXPECT_EQ(got.toLine(), want.toLine());
    }
    EXPECT_EQ(text(Control::txtTOTTOT), GetParam().contacts);
    expectLiveEqualsRecount(*window, answers, folder.path().string());
}

const Correction kCorrections[] = {
    {"HistoryHitThenTheCallCorrected",
     [](EntryCorrections& t) {
         t.keys("k3za");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtChapter), "011");
         t.backToCallAndFix("b");
         t.key(Qt::Key_Tab);
         // Nothing of K3ZA's is left for K3ZB.
         EXPECT_EQ(t.text(Control::txtChapter), "");
         EXPECT_EQ(t.text(Control::txtName), "");
         EXPECT_FALSE(t.window->widget(Control::txtNewChap)->isVisible());
         t.answers.expect("You Must complete all Input to Log a Contact");
         t.key(Qt::Key_Insert);
         t.key(Qt::Key_Tab, Qt::NoModifier, 2);
         t.keys("7");
         t.key(Qt::Key_Tab);
         t.keys("kim");
         t.key(Qt::Key_Insert);
     },
     logLine("K3ZB", "007", "KIM", "20", "PHN"), " 2"},
    {"ConfirmedDupeThenTheCallCorrected",
     [](EntryCorrections& t) {
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.keys("kc4op");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtComment), "DUPE");
         t.backToCallAndFix("q");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtComment), "");
         EXPECT_EQ(t.text(Control::txtChapter), "");
         t.key(Qt::Key_Tab, Qt::NoModifier, 2);
         t.keys("5");
         t.key(Qt::Key_Tab);
         t.keys("sue");
         t.key(Qt::Key_Insert);
     },
     logLine("KC4OQ", "005", "SUE", "20", "PHN"), " 2"},
    {"InsertFromTheCallBoxAfterTheCallWasRetypedAsksTheDupeQuestion",
     [](EntryCorrections& t) {
         t.keys("w2op");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtChapter), "017");
         t.key(Qt::Key_Backtab, Qt::ShiftModifier);
         t.keys("kc4op");  // Shift+Tab selected W2OP: typing replaces it
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.key(Qt::Key_Insert);
     },
     logLine("KC4OP", "042", "ANN    ", "20", "PHN", "DUPE"), " 1"},
    {"InsertFromTheCallBoxAndNoToTheDupeQuestionLogsNothing",
     [](EntryCorrections& t) {
         t.keys("w2op");
         t.key(Qt::Key_Tab);
         t.key(Qt::Key_Backtab, Qt::ShiftModifier);
         t.keys("kc4op");
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::No);
         t.key(Qt::Key_Insert);
         EXPECT_EQ(t.text(Control::txtCallsign), "");
         EXPECT_EQ(t.text(Control::txtChapter), "");
         EXPECT_EQ(t.window->focused(), Control::txtCallsign);
     },
     "", " 1"},
    {"DupeConfirmedThenTheBandChangedByTheMenu",
     [](EntryCorrections& t) {
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.keys("kc4op");
         t.key(Qt::Key_Tab);
         t.key(Qt::Key_F4, Qt::ControlModifier);  // 40 m: KC4OP is new there
         EXPECT_EQ(t.text(Control::txtComment), "");  // the DUPE for 20 m goes at once
         t.key(Qt::Key_Insert);
     },
     logLine("KC4OP", "042", "ANN    ", "40", "PHN"), " 2"},
    {"DupeConfirmedThenTheBandChangedAndBackIsAskedAgain",
     [](EntryCorrections& t) {
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.keys("kc4op");
         t.key(Qt::Key_Tab);
         t.key(Qt::Key_F4, Qt::ControlModifier);  // 40 m
         t.key(Qt::Key_F2, Qt::ControlModifier);  // and back to 20 m
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.key(Qt::Key_Insert);
     },
     logLine("KC4OP", "042", "ANN    ", "20", "PHN", "DUPE"), " 1"},
    {"CheckedOnAnotherBandThenTheBandPickedInTheChooserMakesItADupe",
     [](EntryCorrections& t) {
         t.key(Qt::Key_F4, Qt::ControlModifier);  // 40 m
         t.keys("kc4op");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtComment), "");
         // To the band chooser (after the comment box) and one choice down: 40 to 20.
         t.key(Qt::Key_Tab, Qt::NoModifier, 5);
         ASSERT_EQ(QApplication::focusWidget(), t.window->widget(Control::cboBand));
         t.key(Qt::Key_Down);
         ASSERT_EQ(t.text(Control::cboBand), "20");
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.key(Qt::Key_Insert);
     },
     logLine("KC4OP", "042", "ANN    ", "20", "PHN", "DUPE"), " 1"},
    {"ModeChangedBetweenTabAndInsertMakesTheChapterNewInThatMode",
     [](EntryCorrections& t) {
         t.keys("kc4op");
         t.answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
         t.key(Qt::Key_Tab);
         t.key(Qt::Key_W, Qt::ControlModifier);  // CW: no dupe, and 042 is new in CW
         t.key(Qt::Key_Insert);
         EXPECT_EQ(t.folder.read("CWchapsworked.txt"), "\"042\"\r\n");
     },
     logLine("KC4OP", "042", "ANN    ", "20", "CW"), " 2"},
    {"BonusClaimedWith600SurvivesLeavingTheChapterBoxAgain",
     [](EntryCorrections& t) {
         t.keys("n1new");
         t.key(Qt::Key_Tab, Qt::NoModifier, 3);
         t.keys("600");
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtComment), "BNCV");
         t.key(Qt::Key_Backtab, Qt::ShiftModifier);  // back into the chapter box and out again
         t.key(Qt::Key_Tab);
         EXPECT_EQ(t.text(Control::txtComment), "BNCV");
         t.key(Qt::Key_Insert);
         EXPECT_EQ(t.folder.read("BonusCall.txt"), "\"N1NEW\"\r\n");
     },
     logLine("N1NEW", "000", "", "20", "PHN", "BNCV"), " 2"},
};

INSTANTIATE_TEST_SUITE_P(Entry, CorrectionCase, testing::ValuesIn(kCorrections),
                         [](const auto& info) { return std::string(info.param.name); });

// Opening a menu from the call box takes the keyboard for a while; it is no move, so the
// call-sign check (and its questions) wait for the operator's Tab.
TEST_F(EntryCorrections, AltLetterFromTheCallBoxOpensTheMenuWithoutCheckingTheCall) {
    for (const char* call : {"kc4op", "k3za", "w12"}) {  // a dupe, a history hit, implausible
        keys(call);
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr, 2000);
        EXPECT_EQ(qobject_cast<QMenu*>(QApplication::activePopupWidget())->title(), QStringLiteral("&Search"));
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        if (QApplication::activePopupWidget()) QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() == nullptr, 2000);
        key(Qt::Key_Escape);  // leaves the menu bar, if it kept the keyboard
        EXPECT_EQ(answers.shown, std::vector<std::string>{}) << call;
        EXPECT_EQ(text(Control::txtChapter), "") << call;
        EXPECT_EQ(operatorKeyboard(*window), box(Control::txtCallsign)) << call;
        // Back in the call box, the operator's Tab runs the check as always.
        key(Qt::Key_Backspace, Qt::NoModifier, 8);
    }
}

}  // namespace
}  // namespace keybook::test
