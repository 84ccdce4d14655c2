// Rig control in the real window against a real rigctld running Hamlib's dummy rig on a
// loopback port: the choosers follow the dial, a rigctld that dies or freezes leaves the
// window responsive and is picked up again, and Insert logs the band and mode shown.

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <iostream>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QAction>

#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"
#include "support/loopback.h"

namespace keybook::test {
namespace {

using qt::QtApplication;
using qt::QtMainWindow;

// Rig, Rig Settings… as the operator fills it in: narrows Hamlib's list to its network
// rigctl by typing, moves on to the port, types `address` (none: keeps the one shown) and
// presses Enter. Returns once the form has gone.
void chooseRigctld(QtMainWindow& window, const std::string& address) {
    QTimer::singleShot(0, &window, [&] {
        QWidget* form = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (form = QApplication::activeModalWidget()) != nullptr; }, 5000));
        ASSERT_TRUE(bringToFront(*form));  // what a window manager does with a new dialog
        if (!address.empty()) {
            QTest::keyClicks(form->focusWidget(), "net rigctl");
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(form->focusWidget(), QString::fromStdString(address));
        }
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    window.action(Menu::mnuRigSettings)->trigger();
}

class RigWindow : public testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("rigctld")).isEmpty())
            GTEST_SKIP() << "rigctld is not installed (libhamlib-utils)";
        port = freeLoopbackPort();
        address = "127.0.0.1:" + std::to_string(port);
        ASSERT_TRUE(startRigctld());
        folder.write("CVChapters.txt", supplyChapterTable());
        folder.write("LogOnFile.txt", registrationLine());
        folder.write("NoGreeting.txt", "\"NO\"\r\n");
        app = std::make_unique<QtApplication>(folder.path());
        if (keysOnRig()) app->overrideKeyer(KeyerChoice{KeyerChoice::Kind::Rig, ""});
        if (fromCommandLine()) app->overrideRig(RigSettings{.model = 2, .port = address, .pollMs = 100});
        app->start();
        window = app->mainWindow();
        ASSERT_TRUE(bringToFront(*window));
    }
    void TearDown() override {
        app.reset();  // the rig's thread goes before rigctld
        if (rigctld.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(rigctld.processId()), SIGCONT);
            rigctld.kill();
            rigctld.waitForFinished();
        }
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
    }
    bool startRigctld() {
        QStringList args{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                         QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(port)};
        if (keysOnRig()) {  // its log is the only place the dummy rig shows the Morse it got
            args << QStringLiteral("-vvvvv");
            rigctld.setStandardErrorFile(QString::fromStdString((folder.path() / "rigctld.log").string()));
        }
        rigctld.start(QStringLiteral("rigctld"), args);
        if (!rigctld.waitForStarted()) return false;
        // Ready once it answers a question.
        return QTest::qWaitFor([&] { return rigctl({"f"}); }, 5000);
    }
    // One rigctl command to the same rigctld, as a second program on the station would send.
    bool rigctl(std::initializer_list<const char*> command) {
        QStringList args{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                         QString::fromStdString(address)};
        for (const char* word : command) args << QString::fromLatin1(word);
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());  // "connection refused" while it starts
        p.start(QStringLiteral("rigctl"), args);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // What one rigctl command prints, as a second program on the station would read it.
    std::string rigctlAnswer(std::initializer_list<const char*> command) {
        QStringList args{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                         QString::fromStdString(address)};
        for (const char* word : command) args << QString::fromLatin1(word);
        QProcess p;
        p.start(QStringLiteral("rigctl"), args);
        p.waitForFinished(5000);
        return p.readAllStandardOutput().trimmed().toStdString();
    }
    virtual bool fromCommandLine() const { return true; }
    virtual bool keysOnRig() const { return false; }
    std::string rigStatus() const {
        return window->findChild<QLabel*>(QStringLiteral("rigStatus"))->text().toStdString();
    }

    TempFolder folder;
    MessageBoxAnswerer answers;
    QProcess rigctld;
    int port = 0;
    std::string address;
    std::unique_ptr<QtApplication> app;
    QtMainWindow* window = nullptr;
};

TEST_F(RigWindow, TheChoosersFollowTheDialAndInsertLogsWhatTheyShow) {
    ASSERT_TRUE(rigctl({"F", "7025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboBand), std::string("40"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboMode), std::string("CW"), 5000);
    EXPECT_EQ(rigStatus(), "Rig: 7,025.0 kHz  CW");

    ASSERT_TRUE(rigctl({"F", "21300000"}));
    ASSERT_TRUE(rigctl({"M", "USB", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboBand), std::string("15"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboMode), std::string("PHN"), 5000);

    typeKeys(*window, "k1abc");
    pressKey(*window, Qt::Key_Tab, Qt::NoModifier, 3);
    typeKeys(*window, "42");
    pressKey(*window, Qt::Key_Tab);
    pressKey(*window, Qt::Key_Insert);
    const std::string log = folder.read("cvqsolog.txt");
    EXPECT_NE(log.find("\"042\",\"       \",\"15 \",\"PHN\""), std::string::npos) << log;
}

TEST_F(RigWindow, ABandChosenByHandTunesTheRig) {
    ASSERT_TRUE(rigctl({"F", "14025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  CW"), 5000);
    pressKey(*window, Qt::Key_F4, Qt::ControlModifier);  // BandMode40
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 7,025.0 kHz  CW"), 5000);
    EXPECT_EQ(window->text(Control::cboBand), "40");
}

TEST_F(RigWindow, AModeChosenByHandPutsTheRigInThatMode) {
    ASSERT_TRUE(rigctl({"F", "14025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  CW"), 5000);
    pressKey(*window, Qt::Key_P, Qt::ControlModifier);  // Phone Mode
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  USB"), 5000);
    EXPECT_EQ(window->text(Control::cboMode), "PHN");
}

// The contact typed on 20 m is logged on 40 m when the radio went there before Insert, and
// the dupe question is asked for 40 m: the Yes given for 20 m says nothing about it.
TEST_F(RigWindow, ARigThatMovesBetweenTabAndInsertHasTheDupeCheckedForItsNewBand) {
    ASSERT_TRUE(rigctl({"F", "14025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  CW"), 5000);
    typeKeys(*window, "k1dup");
    pressKey(*window, Qt::Key_Tab, Qt::NoModifier, 3);
    typeKeys(*window, "42");
    pressKey(*window, Qt::Key_Tab);
    pressKey(*window, Qt::Key_Insert);

    answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
    typeKeys(*window, "k1dup");
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(window->text(Control::txtComment), "DUPE");
    ASSERT_TRUE(rigctl({"F", "7025000"}));
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboBand), std::string("40"), 5000);
    pressKey(*window, Qt::Key_Insert);

    const std::string log = folder.read("cvqsolog.txt");
    const std::string second = log.substr(log.find("\r\n") + 2);
    EXPECT_NE(second.find("\"K1DUP   \""), std::string::npos) << log;
    EXPECT_NE(second.find("\"40 \",\"CW \""), std::string::npos) << log;
    EXPECT_EQ(second.substr(second.size() - 5), ",\"\"\r\n") << "no DUPE on 40 m: " << log;
    EXPECT_EQ(window->text(Control::txtTOTTOT), " 2");
    expectLiveEqualsRecount(*window, answers, folder.path().string());
}

TEST_F(RigWindow, ABandPickedInTheChooserTunesTheRig) {
    ASSERT_TRUE(rigctl({"F", "14025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  CW"), 5000);
    typeKeys(*window, "k1abc");
    pressKey(*window, Qt::Key_Tab, Qt::NoModifier, 6);  // on past the comment to the band chooser
    ASSERT_EQ(QApplication::focusWidget(), window->widget(Control::cboBand));
    pressKey(*window, Qt::Key_Down);  // 20 to 15
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 21,025.0 kHz  CW"), 5000);
    EXPECT_EQ(window->text(Control::cboBand), "15");
    pressKey(*window, Qt::Key_Insert);
    EXPECT_NE(folder.read("cvqsolog.txt").find("\"15 \",\"CW \""), std::string::npos);
    expectLiveEqualsRecount(*window, answers, folder.path().string());
}

// With the dial between bands the chooser keeps the last band; Insert asks before logging
// there, and Enter (No) logs nothing.
TEST_F(RigWindow, OutsideEveryBandInsertAsksBeforeLoggingOnTheBandShown) {
    ASSERT_TRUE(rigctl({"F", "14025000"}));
    ASSERT_TRUE(rigctl({"M", "CW", "0"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 14,025.0 kHz  CW"), 5000);
    ASSERT_TRUE(rigctl({"F", "10120000"}));
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: 10,120.0 kHz out of band  CW"), 5000);
    EXPECT_NE(window->statusBar()->currentMessage().indexOf(QStringLiteral("outside every band")), -1);
    typeKeys(*window, "k1abc");
    pressKey(*window, Qt::Key_Tab, Qt::NoModifier, 3);
    typeKeys(*window, "42");
    pressKey(*window, Qt::Key_Tab);
    answers.expectEnter("10,120.0 kHz, outside every band");
    pressKey(*window, Qt::Key_Insert);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(folder.read("cvqsolog.txt"), "");
    EXPECT_EQ(window->text(Control::txtCallsign), "K1ABC");

    answers.expect("outside every band", QMessageBox::Yes);
    pressKey(*window, Qt::Key_Insert);
    EXPECT_NE(folder.read("cvqsolog.txt").find("\"20 \",\"CW \""), std::string::npos);
    expectLiveEqualsRecount(*window, answers, folder.path().string());
}

TEST_F(RigWindow, ARigctldThatDiesOrFreezesLeavesTheWindowWorkingAndIsPickedUpAgain) {
    QTRY_VERIFY_WITH_TIMEOUT(rigStatus().starts_with("Rig: 145,000.0 kHz"), 5000);

    // Frozen: it takes the connection and never answers.
    ::kill(static_cast<pid_t>(rigctld.processId()), SIGSTOP);
    typeKeys(*window, "k1abc");
    pressKey(*window, Qt::Key_Tab);
    EXPECT_EQ(window->text(Control::txtYears), "59");
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: not connected"), 5000);
    ::kill(static_cast<pid_t>(rigctld.processId()), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(rigStatus().starts_with("Rig: 145,000.0 kHz"), 5000);

    // Dead: the contact is logged all the same, and a new rigctld is found by itself.
    rigctld.kill();
    rigctld.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(rigStatus(), std::string("Rig: not connected"), 5000);
    pressKey(*window, Qt::Key_Tab, Qt::NoModifier, 2);
    typeKeys(*window, "42");
    pressKey(*window, Qt::Key_Tab);
    pressKey(*window, Qt::Key_Insert);
    EXPECT_NE(folder.read("cvqsolog.txt").find("\"K1ABC   \""), std::string::npos);

    ASSERT_TRUE(startRigctld());
    ASSERT_TRUE(rigctl({"F", "3550000"}));
    QTRY_COMPARE_WITH_TIMEOUT(window->text(Control::cboBand), std::string("80"), 5000);
}

// --keyer rig: SetPort, the speed keys, an F-key and Escape reach a real rigctld.
class RigKeyingWindow : public RigWindow {
protected:
    bool keysOnRig() const override { return true; }
    std::string rigctldLog() { return folder.read("rigctld.log"); }
};

TEST_F(RigKeyingWindow, AnFKeySendsItsMemoryAsMorseThroughTheRigAtTheSpeedShown) {
    // QTRY_* return quietly from a test outside QTest's own runner: qWaitFor is asserted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rigStatus().starts_with("Rig: 145,000.0 kHz"); }, 5000))
        << rigStatus();
    window->action(Menu::cmmPort1)->trigger();
    ASSERT_EQ(window->text(Control::cboMode), "CW") << "the port did not open";
    QTest::mouseClick(window->widget(Control::txtF1), Qt::LeftButton);
    pressKey(*window, Qt::Key_A, Qt::ControlModifier);
    typeKeys(*window, "cq test");
    QTest::mouseClick(window->widget(Control::txtCallsign), Qt::LeftButton);
    pressKey(*window, Qt::Key_PageUp, Qt::NoModifier, 6);  // 13 to 25 wpm
    std::string speed;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (speed = rigctlAnswer({"l", "KEYSPD"})) == "25"; }, 5000))
        << speed;

    pressKey(*window, Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rigctldLog().find("CQ TEST'") != std::string::npos; }, 5000));
    pressKey(*window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rigctldLog().find("cmd=stop_morse") != std::string::npos; }, 5000));
    // The dummy rig has no stop of its own; the port stays open all the same.
    EXPECT_EQ(window->text(Control::cboMode), "CW");
    EXPECT_TRUE(answers.allAnswered());
}

class RigSettingsForm : public RigWindow {
protected:
    bool fromCommandLine() const override { return false; }
};

TEST_F(RigSettingsForm, ChosenFromHamlibsListByTypingSavedAndConnectedAtOnce) {
    EXPECT_EQ(rigStatus(), "Rig: not connected");
    chooseRigctld(*window, address);
    QTRY_VERIFY_WITH_TIMEOUT(rigStatus().starts_with("Rig: 145,000.0 kHz"), 5000);
    EXPECT_EQ(folder.read("KeybookRig.txt"), "2,\"" + address + "\",0,500,\"NO\"\r\n");
}

// A radio on the network port that sends a byte every 0.4 s and never ends a line holds
// Hamlib inside its call for minutes: the window never waits for it.
TEST(SlowRadio, RigSettingsAnswersAndExitEndsWhileTheRadioNeverEndsALine) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
    };
    SlowTalker radio(400);
    ASSERT_NE(radio.port(), 0);
    TempFolder folder;
    folder.write("CVChapters.txt", supplyChapterTable());
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
    MessageBoxAnswerer answers;
    auto app = std::make_unique<QtApplication>(folder.path());
    app->start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));

    chooseRigctld(window, "127.0.0.1:" + std::to_string(radio.port()));
    QTRY_COMPARE_WITH_TIMEOUT(radio.connections(), 1, 5000);
    QTest::qWait(500);  // a byte has come; the rig's thread is inside Hamlib, reading
    typeKeys(window, "k1abc");
    EXPECT_EQ(window.text(Control::txtCallsign), "K1ABC");

    // OK again on the same settings: the stuck connection is given up, a new one made.
    const Clock::time_point settings = Clock::now();
    chooseRigctld(window, "");
    std::cout << "Rig Settings with the radio stuck: " << ms(Clock::now() - settings)
              << " ms, with the form on screen\n";
    QTRY_COMPARE_WITH_TIMEOUT(radio.connections(), 2, 5000);
    QTest::qWait(500);

    answers.expect("Are you sure you want to Exit Keybook?", QMessageBox::Yes);
    pressKey(window, Qt::Key_X, Qt::AltModifier);
    QTRY_VERIFY(app->ended());
    const Clock::time_point exit = Clock::now();
    app.reset();  // where the program returns from its event loop and ends
    const long long exitMs = ms(Clock::now() - exit);
    std::cout << "Exit with the radio stuck: " << exitMs << " ms\n";
    // Not a speed goal: a window that waits for Hamlib here waits for minutes.
    EXPECT_LT(exitMs, 10000);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
}

}  // namespace
}  // namespace keybook::test
