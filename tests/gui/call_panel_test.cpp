// The list beside the entry in the real window, with the operator's keys only: it follows
// the call as it is typed, marks a call worked before Tab, and Ctrl+Down/Up and Ctrl+Enter
// take a listed call into the box, after which Tab checks it as a typed call.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <cstdio>

#include "operator_window.h"

namespace keybook::test {
namespace {

class CallPanelWindow : public OperatorWindow {
protected:
    void SetUp() override {
        seedRegisteredFolder(folder);
        folder.write("cvqsolog.txt", logLine("K1ABD", "034", "ANN", "20", "PHN") +
                                         logLine("W2OP", "017", "BOB", "40", "CW"));
        folder.write("cvhistory.txt",
                     "\"W1AW\",\"012\",\"HIRAM\"\r\n\"K1ABC\",\"000\",\"BOB\"\r\n"
                     "\"K1ABD\",\"034\",\"ANN\"\r\n\"N0AX\",\"055\",\"JIM\"\r\n");
        start();
    }
    std::vector<std::string> listed() const {
        std::vector<std::string> lines;
        for (int i = 0; i < window->callList().count(); ++i)
            lines.push_back(window->callList().item(i)->text().toStdString());
        return lines;
    }
    std::string current() const {
        const QListWidgetItem* item = window->callList().currentItem();
        return item ? item->text().toStdString() : "";
    }
    std::string callBox() const { return shown(Control::txtCallsign); }
    std::string mark() const { return window->workedMark().text().toStdString(); }
};

using Lines = std::vector<std::string>;

TEST_F(CallPanelWindow, ListsTheCallsThatHoldWhatIsTypedMembersFirst) {
    EXPECT_EQ(window->callList().accessibleName().toStdString(), "Calls like the one typed");
    keys("1");
    EXPECT_EQ(listed(), Lines{});  // one character is no search
    keys("A");
    EXPECT_EQ(listed(), (Lines{"K1ABD  034 ANN  DUPE  worked 20 PHN", "W1AW  012 HIRAM", "K1ABC  000 BOB"}));
    keys("B");
    EXPECT_EQ(listed(), (Lines{"K1ABD  034 ANN  DUPE  worked 20 PHN", "K1ABC  000 BOB"}));
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(listed(), Lines{});
    EXPECT_EQ(window->focused(), Control::txtCallsign);
    EXPECT_TRUE(answers.shown.empty());
}

TEST_F(CallPanelWindow, MarksACallWorkedBeforeTab) {
    keys("K1ABD");
    EXPECT_EQ(mark(), "DUPE");
    key(Qt::Key_Backspace);
    EXPECT_EQ(mark(), "");
    for (int i = 0; i < 4; ++i) key(Qt::Key_Backspace);
    keys("W2OP");
    EXPECT_EQ(callBox(), "W2OP");
    EXPECT_EQ(mark(), "worked 40 CW");
    EXPECT_EQ(window->focused(), Control::txtCallsign);  // no check ran, no box opened
    EXPECT_TRUE(answers.shown.empty());
}

TEST_F(CallPanelWindow, CtrlDownAndCtrlEnterTakeAListedCallThatTabThenChecks) {
    keys("1AB");
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(current(), "K1ABD  034 ANN  DUPE  worked 20 PHN");
    key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(current(), "K1ABC  000 BOB");
    key(Qt::Key_Down, Qt::ControlModifier);  // the last stays picked
    EXPECT_EQ(current(), "K1ABC  000 BOB");
    key(Qt::Key_Up, Qt::ControlModifier);
    key(Qt::Key_Down, Qt::ControlModifier);
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(callBox(), "K1ABC");
    EXPECT_EQ(window->focused(), Control::txtCallsign);
    EXPECT_TRUE(answers.shown.empty());
    // Taken as if typed: Tab runs the call-sign check and fills the history's chapter and name.
    key(Qt::Key_Tab);
    EXPECT_EQ(window->text(Control::txtName), "BOB");
    EXPECT_EQ(window->text(Control::txtChapter), "000");
}

TEST_F(CallPanelWindow, ABustedCallListsTheCallOneCharacterOffAndCtrlEnterTakesIt) {
    keys("W1AX");
    EXPECT_EQ(listed(), (Lines{"One character off:", "W1AW  012 HIRAM"}));
    EXPECT_EQ(mark(), "");
    key(Qt::Key_Return, Qt::ControlModifier);  // nothing picked: the top call
    EXPECT_EQ(callBox(), "W1AW");
    EXPECT_EQ(listed(), (Lines{"W1AW  012 HIRAM"}));
}

TEST_F(CallPanelWindow, AZeroTypedFindsTheCallAndComesBackAsTheSlashedZero) {
    keys("N0A");
    EXPECT_EQ(listed(), (Lines{"N\u00D8AX  055 JIM"}));
    key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(callBox(), "N\u00D8AX");
}

TEST_F(CallPanelWindow, AContactLoggedIsMarkedAtTheNextCall) {
    keys("W1AW");
    EXPECT_EQ(mark(), "");
    key(Qt::Key_Tab);  // the history fills chapter and name; the cursor goes to the report
    ASSERT_EQ(window->text(Control::txtName), "HIRAM");
    key(Qt::Key_Insert);
    ASSERT_EQ(callBox(), "");
    keys("W1AW");
    EXPECT_EQ(mark(), "DUPE");
    EXPECT_EQ(listed(), (Lines{"W1AW  012 HIRAM  DUPE  worked 20 PHN"}));
}

// At contest scale (a 100,000-station history, a 20,000-contact log) the list still names the
// right calls; how long each key took in the window, list filled, is printed.
class CallPanelAtScale : public CallPanelWindow {
protected:
    static std::string call(const char* prefix, int i) {
        return prefix + std::to_string(i % 10) + static_cast<char>('A' + (i / 10) % 26) +
               static_cast<char>('A' + (i / 260) % 26) + std::to_string(i / 6760);
    }
    void SetUp() override {
        seedRegisteredFolder(folder);
        std::string history, log;
        for (int i = 0; i < 100000; ++i) history += "\"" + call("K", i) + "\",\"012\",\"BOB\"\r\n";
        for (int i = 0; i < 20000; ++i) log += logLine(call("W", i).c_str(), "012", "ANN", "20", "PHN");
        folder.write("cvhistory.txt", history);
        folder.write("cvqsolog.txt", log);
        start();
    }
};

TEST_F(CallPanelAtScale, ListsTheRightCallsAndPrintsTheTimePerKey) {
    std::printf("key in the call box, list filled (100,000-station history, 20,000-contact log):\n");
    for (const char* k : {"k", "7", "q", "b", "1", "x"}) {
        QElapsedTimer timer;
        timer.start();
        keys(k);
        std::printf("  %-7s %7.3f ms, %d lines\n", callBox().c_str(), timer.nsecsElapsed() / 1e6,
                    window->callList().count());
    }
    // K7QB1X is no call: K7QB1 (one dropped) and K7QB1Ø to K7QB14 (one changed) are one
    // character off.
    const Lines lines = listed();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "One character off:");
    EXPECT_EQ(lines[1], "K7QB1  012 BOB");
    EXPECT_EQ(lines[2], "K7QB1\u00D8  012 BOB");  // the zero as the call box shows it
    EXPECT_EQ(lines[6], "K7QB14  012 BOB");
    key(Qt::Key_Backspace);  // K7QB1: the call itself first, then the calls it begins
    EXPECT_EQ(listed(), (Lines{"K7QB1  012 BOB", "K7QB1\u00D8  012 BOB", "K7QB11  012 BOB",
                               "K7QB12  012 BOB", "K7QB13  012 BOB", "K7QB14  012 BOB"}));
}

}  // namespace
}  // namespace keybook::test
