// Fast Entry in the real window with the operator's keys: the checkable Options item kept in
// the data folder, Return that checks, moves on and logs, slips told in the status bar, and
// Escape that wipes. With Fast Entry off the entry's message boxes still appear.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTest>

#include "operator_window.h"

namespace keybook::test {
namespace {

class FastEntryWindow : public OperatorWindow {
public:
    void SetUp() override {
        seedRegisteredFolder(folder);
        folder.write("cvqsolog.txt", logLine("W2OP", "017", "BOB", "20", "PHN"));
        folder.write("cvhistory.txt", "\"K3ZA\",\"011\",\"ZED\"\r\n");
    }
    void startWithFastEntry(bool on) {
        if (on) folder.write("KeybookFastEntry.txt", "\"ON\"\r\n");
        start();
    }
    std::string status() const { return window->statusBar()->currentMessage().toStdString(); }
    std::string newLines() const {
        const std::string log = folder.read("cvqsolog.txt");
        return log.substr(log.find("\r\n") + 2);
    }
    // Alt+O, then Return on its one item, as the operator opens Options and picks Fast Entry.
    void pickFastEntryFromTheMenu() { ASSERT_TRUE(pickFromMenu(*window, Qt::Key_O, "Fast Entry")); }
};

TEST_F(FastEntryWindow, OptionsFastEntryIsACheckMarkOffByDefaultAndKept) {
    startWithFastEntry(false);
    QAction* item = window->action(Menu::mnuFastEntry);
    ASSERT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());
    pickFastEntryFromTheMenu();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(folder.read("KeybookFastEntry.txt"), "\"ON\"\r\n");
    pickFastEntryFromTheMenu();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(folder.read("KeybookFastEntry.txt"), "\"OFF\"\r\n");
}

TEST_F(FastEntryWindow, OnAHistoryHitIsLoggedWithCallReturnReturn) {
    startWithFastEntry(true);
    EXPECT_TRUE(window->action(Menu::mnuFastEntry)->isChecked());
    keys("k3za");
    key(Qt::Key_Return);
    EXPECT_EQ(window->text(Control::txtName), "ZED");
    key(Qt::Key_Return);
    EXPECT_NE(newLines().find("\"K3ZA    \",\"59  \",\"59  \",\"011\",\"ZED    \""), std::string::npos)
        << newLines();
    EXPECT_EQ(shown(Control::txtCallsign), "");
    EXPECT_EQ(window->focused(), Control::txtCallsign);
    EXPECT_EQ(answers.shown, std::vector<std::string>{});
    // The status bar's rate counts it at once (the earlier contact is a week old).
    auto* rate = window->findChild<QLabel*>(QStringLiteral("rate"));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->text().toStdString(), "Rate 6/h (10 min), 1/h (60 min)");
    EXPECT_EQ(rate->accessibleDescription(), rate->text());
}

TEST_F(FastEntryWindow, OnADupeIsToldInTheStatusBarAndLoggedMarked) {
    startWithFastEntry(true);
    keys("w2op");
    key(Qt::Key_Return);
    EXPECT_NE(status().find("W2OP is a DUPE on this band and mode"), std::string::npos) << status();
    EXPECT_EQ(shown(Control::txtComment), "DUPE");
    key(Qt::Key_Return);
    EXPECT_NE(newLines().find("\"DUPE\""), std::string::npos) << newLines();
    EXPECT_EQ(answers.shown, std::vector<std::string>{});
}

TEST_F(FastEntryWindow, OnAnImplausibleCallStaysSelectedToBeFixed) {
    startWithFastEntry(true);
    keys("w12");
    key(Qt::Key_Return);
    EXPECT_EQ(status(), "Invalid Callsign");
    EXPECT_EQ(window->focused(), Control::txtCallsign);
    auto* call = qobject_cast<QLineEdit*>(window->widget(Control::txtCallsign));
    EXPECT_EQ(call->text().toStdString(), "W12");
    EXPECT_EQ(call->selectedText().toStdString(), "W12");
    keys("k1a");  // typing replaces the selection
    key(Qt::Key_Return);
    EXPECT_EQ(window->focused(), Control::txtChapter);
    EXPECT_EQ(answers.shown, std::vector<std::string>{});
}

TEST_F(FastEntryWindow, OnEscapeWithNothingKeyedWipesTheEntry) {
    startWithFastEntry(true);
    keys("k3za");
    key(Qt::Key_Return);
    ASSERT_EQ(window->text(Control::txtName), "ZED");
    key(Qt::Key_Escape);
    EXPECT_EQ(shown(Control::txtCallsign), "");
    EXPECT_EQ(shown(Control::txtName), "");
    EXPECT_EQ(window->focused(), Control::txtCallsign);
}

TEST_F(FastEntryWindow, OffEveryBoxStillAppears) {
    startWithFastEntry(false);
    keys("w2op");
    answers.expect("You must press TAB to change Input Boxes");
    key(Qt::Key_Return);
    answers.expect("is a Dupe this Band & Mode", QMessageBox::No);
    key(Qt::Key_Tab);
    EXPECT_TRUE(answers.allAnswered());
    keys("w12");
    answers.expect("Invalid Callsign");
    key(Qt::Key_Tab);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(shown(Control::txtCallsign), "");  // thrown away, as without Fast Entry
    key(Qt::Key_Escape);
    EXPECT_EQ(newLines(), "");
}

}  // namespace
}  // namespace keybook::test
