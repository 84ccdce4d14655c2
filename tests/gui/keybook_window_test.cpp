// The real main window with its Keybook over a temporary data folder, driven from the
// keyboard as the operator drives it; message boxes are real and answered by script.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/session/start_message.h"
#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_main_window.h"
#include "gui/send_text_window.h"
#include "gui/window_handlers.h"
#include "app/keybook.h"
#include "support/dtr_reader.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using qt::QtApplication;
using qt::QtMainWindow;

class KeybookWindow : public testing::Test {
protected:
    void seedRegistered() {
        folder.write("CVChapters.txt", supplyChapterTable());
        folder.write("LogOnFile.txt", registrationLine());
        folder.write("NoGreeting.txt", "\"NO\"\r\n");
    }
    QLineEdit* box(Control c) { return qobject_cast<QLineEdit*>(app->mainWindow()->widget(c)); }
    void start() {
        app = std::make_unique<QtApplication>(folder.path());
        app->start();
    }
    void TearDown() override { EXPECT_EQ(answers.unexpected, std::vector<std::string>{}); }
    void keys(const char* text) { typeKeys(*app->mainWindow(), text); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, int times = 1) {
        pressKey(*app->mainWindow(), k, m, times);
    }
    QtMainWindow& startInFront() {
        start();
        QtMainWindow& window = *app->mainWindow();
        EXPECT_TRUE(bringToFront(window));
        EXPECT_EQ(window.focused(), Control::txtCallsign) << "the cursor waits in the call box";
        return window;
    }
    // A log holding one earlier contact on 12/06/2026.
    void writeLog(const char* call, const char* reports, const char* chapter, const char* name,
                  const char* band, const char* comment) {
        folder.write("cvqsolog.txt", QsoRecord::fromFields({call, reports, reports, chapter, name, band,
                                                            "PHN", "12/06/2026", "14:00", comment})
                                             .toLine() +
                                         "\r\n");
    }
    std::string logLine(int i) {
        std::string log = folder.read("cvqsolog.txt");
        for (; i > 0; --i) log.erase(0, log.find("\r\n") + 2);
        return log.substr(0, log.find("\r\n"));
    }

    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<QtApplication> app;
};

TEST_F(KeybookWindow, ContactTypedWithTabAndLoggedWithInsertReachesTheLog) {
    seedRegistered();
    QtMainWindow& window = startInFront();

    QTest::keyClicks(box(Control::txtCallsign), "w0abc");
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("W\u00D8ABC"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(window.focused(), Control::txtYears);
    // Entering the report box fills the phone default, selected so typing replaces it.
    EXPECT_EQ(box(Control::txtYears)->text(), QStringLiteral("59"));
    EXPECT_EQ(box(Control::txtYears)->selectedText(), QStringLiteral("59"));
    for (auto [c, typed] : {std::pair{Control::txtRptRcv, "57"}, {Control::txtChapter, "7"},
                            {Control::txtName, "joe"}}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(window.focused(), c) << controlName(c);
        QTest::keyClicks(box(c), typed);
    }
    EXPECT_EQ(box(Control::txtChapter)->text(), QStringLiteral("007"));  // the chapter check ran
    QTest::keyClick(&window, Qt::Key_Insert);

    const std::string log = folder.read("cvqsolog.txt");
    const std::string fields = "\"W\xD8" "ABC   \",\"59  \",\"57  \",\"007\",\"JOE    \",\"20 \",\"PHN\",";
    EXPECT_EQ(log.substr(0, fields.size()), fields) << log;
    EXPECT_EQ(log.substr(log.size() - 5), ",\"\"\r\n") << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(box(Control::txtCallsign)->text(), QString());
    EXPECT_NE(window.text(Control::txtRecentLog).find("W\xD8" "ABC"), std::string::npos);
    EXPECT_EQ(window.focused(), Control::txtCallsign);

    // The counter grid shows the contact.
    window.action(Menu::mnuCounters)->trigger();
    EXPECT_TRUE(window.widget(Control::frmCounters)->isVisible());
    EXPECT_EQ(window.text(Control::txt20PHN), " 1");
    EXPECT_EQ(window.text(Control::txtTOTTOT), " 1");
}

TEST_F(KeybookWindow, HistoryHitThenTabTabTabTabInsertLogsTheContact) {
    seedRegistered();
    folder.write("cvhistory.txt", "\"K1ABC\",\"042\",\"ANN\"\r\n");
    QtMainWindow& window = startInFront();

    keys("k1abc");
    key(Qt::Key_Tab);
    // The lookup passed through the chapter and name boxes; the Tab still ends in the report
    // box with the phone defaults, selected so typing replaces them.
    ASSERT_EQ(window.focused(), Control::txtYears);
    EXPECT_EQ(QApplication::focusWidget(), box(Control::txtYears));
    EXPECT_EQ(box(Control::txtYears)->selectedText(), QStringLiteral("59"));
    EXPECT_EQ(box(Control::txtRptRcv)->text(), QStringLiteral("59"));
    EXPECT_EQ(box(Control::txtChapter)->text(), QStringLiteral("042"));
    EXPECT_EQ(box(Control::txtName)->text(), QStringLiteral("ANN"));
    EXPECT_TRUE(window.widget(Control::txtNewChap)->isVisible());
    EXPECT_EQ(window.text(Control::txtPrevCon), "     The input data below is from the History File");
    key(Qt::Key_Tab, Qt::NoModifier, 3);
    EXPECT_EQ(window.focused(), Control::txtName);
    key(Qt::Key_Insert);

    EXPECT_EQ(logLine(0).substr(0, 52), "\"K1ABC   \",\"59  \",\"59  \",\"042\",\"ANN    \",\"20 \",\"PHN\"");
    EXPECT_EQ(folder.read("chapsworked.txt"), "\"042\"\r\n");
    EXPECT_EQ(window.focused(), Control::txtCallsign);
}

TEST_F(KeybookWindow, EarlierContactsReportsGiveWayToThePhoneDefaults) {
    seedRegistered();
    writeLog("K1ABC", "599", "042", "ANN", "40", "");
    QtMainWindow& window = startInFront();
    keys("k1abc");
    key(Qt::Key_Tab);
    ASSERT_EQ(window.focused(), Control::txtYears);
    EXPECT_EQ(box(Control::txtYears)->text(), QStringLiteral("59"));
    EXPECT_EQ(box(Control::txtRptRcv)->text(), QStringLiteral("59"));
    EXPECT_EQ(box(Control::txtName)->text(), QStringLiteral("ANN    "));
}

TEST_F(KeybookWindow, ImplausibleCallInTheHistoryFileIsRefusedAndTheEntryEmptied) {
    seedRegistered();
    folder.write("cvhistory.txt", "\"W12\",\"042\",\"ANN\"\r\n");
    QtMainWindow& window = startInFront();
    answers.expect("Invalid Callsign");
    keys("w12");
    key(Qt::Key_Tab);
    EXPECT_TRUE(answers.allAnswered());
    for (Control c : {Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName})
        EXPECT_EQ(window.text(c), "") << controlName(c);
    EXPECT_EQ(window.focused(), Control::txtCallsign);
    // Where the keyboard is once the window is active again after the message box (a window
    // manager's job, which Xvfb lacks; the window may not be active the moment the box goes).
    EXPECT_EQ(operatorKeyboard(window), box(Control::txtCallsign));
}

TEST_F(KeybookWindow, ConfirmedDupeOfANonMemberIsLoggedAsADupe) {
    seedRegistered();
    writeLog("K1ABC", "59", "000", "ANN", "20", "NCV");
    QtMainWindow& window = startInFront();
    answers.expect("is a Dupe this Band & Mode", QMessageBox::Yes);
    keys("k1abc");
    key(Qt::Key_Tab);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(window.text(Control::txtComment), "DUPE");
    key(Qt::Key_Tab, Qt::NoModifier, 3);
    key(Qt::Key_Insert);
    EXPECT_EQ(logLine(1).substr(logLine(1).size() - 7), ",\"DUPE\"");
    window.action(Menu::mnuCounters)->trigger();
    EXPECT_EQ(window.text(Control::txtTOTTOT), " 1");  // the dupe is not counted
}

TEST_F(KeybookWindow, CorrectedCallLeavesTheLiveScoreEqualToTheRecount) {
    seedRegistered();
    writeLog("W2OLD", "59", "011", "BOB", "20", "");
    folder.write("chapsworked.txt", "\"011\"\r\n");
    folder.write("cvhistory.txt", "\"K2OLD\",\"011\",\"KEN\"\r\n");
    QtMainWindow& window = startInFront();

    keys("k1new");
    key(Qt::Key_Tab, Qt::NoModifier, 3);
    keys("17");
    key(Qt::Key_Tab);
    EXPECT_TRUE(window.widget(Control::txtNewChap)->isVisible());
    key(Qt::Key_Backtab, Qt::ShiftModifier, 4);
    ASSERT_EQ(window.focused(), Control::txtCallsign);
    keys("k2old");  // Shift+Tab selected the old call, so typing replaces it
    key(Qt::Key_Tab);
    EXPECT_EQ(box(Control::txtChapter)->text(), QStringLiteral("011"));
    EXPECT_FALSE(window.widget(Control::txtNewChap)->isVisible());
    key(Qt::Key_Tab, Qt::NoModifier, 3);
    key(Qt::Key_Insert);
    ASSERT_NE(logLine(1).find("\"K2OLD   \""), std::string::npos) << logLine(1);

    auto& keybook = static_cast<qt::KeybookHandlers*>(window.handlers())->keybook();
    keybook.ShowScore(true);
    const std::string liveScore = window.text(Control::txtTotScore);
    const std::string liveChapters = window.text(Control::txtTotChap);
    EXPECT_EQ(folder.read("chapsworked.txt"), "\"011\"\r\n");

    answers.expect("RECOUNT has completed");
    key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(answers.allAnswered());
    keybook.ShowScore(true);
    EXPECT_EQ(window.text(Control::txtTotScore), liveScore);
    EXPECT_EQ(window.text(Control::txtTotChap), liveChapters);
    EXPECT_EQ(folder.read("chapsworked.txt"), "\"011\"\r\n");
}

TEST_F(KeybookWindow, PrintToFileWritesTheSubmissionFileAndSaysWhere) {
    const std::string fixture = std::string(KEYBOOK_GOLDEN_DIR) + "/report/";
    for (const char* name : {"CVChapters.txt", "LogOnFile.txt", "cvqsolog.txt", "Chapsworked.txt",
                             "CWchapsworked.txt", "DIGchapswrk.txt", "BonusCall.txt"})
        std::filesystem::copy_file(fixture + name, folder.path() / name);
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
    start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));

    answers.expect("RECOUNT has completed");
    answers.expect("Your RAROV Results for 2026 has been printed to File N0CALL2026.txt");
    window.action(Menu::mnuToFile)->trigger();
    EXPECT_TRUE(answers.allAnswered());
    std::ifstream golden(fixture + "N0CALL2026.txt", std::ios::binary);
    EXPECT_EQ(folder.read("N0CALL2026.txt"),
              std::string(std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()));
    EXPECT_EQ(window.text(Control::txtTOTTOT), " 11");
}

TEST_F(KeybookWindow, FirstRunRegistersAndLoadsTheMainWindowAfresh) {
    folder.write("CVChapters.txt", supplyChapterTable());
    answers.expect("Welcome to Keybook.");
    answers.expect("You will now input information");
    start();
    qt::QtLoginForm& form = app->loginForm();
    QtMainWindow* first = app->mainWindow();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(form.isShown());
    EXPECT_FALSE(first->isVisible());
    ASSERT_TRUE(bringToFront(form));

    const std::pair<LoginBox, const char*> typed[] = {
        {LoginBox::txtCallsignLogin, "n0call"}, {LoginBox::txtChapNoLogin, "123"},
        {LoginBox::txtAddrLogin, "1 Main St"},  {LoginBox::txtStateLogin, "OH"},
        {LoginBox::txtReportLogIn, "59"},       {LoginBox::txtNameLogin, "JOE"},
        {LoginBox::txtChapNamLogIn, "Buckeye"}, {LoginBox::txtCityLogin, "Columbus"},
        {LoginBox::txtZipLogin, "43004"},       {LoginBox::txtConYrLogin, "2026"},
        {LoginBox::txtUTC, "5"},                {LoginBox::txtEmail, "joe@example.org"}};
    for (auto [b, text] : typed) {
        form.box(b)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(form.box(b), text);
    }
    EXPECT_EQ(form.box(LoginBox::txtCallsignLogin)->text(), QStringLiteral("N0CALL"));

    answers.expect("VERY IMPORTANT!!!", QMessageBox::No);  // the start message of the reload
    QTest::mouseClick(form.submitButton(), Qt::LeftButton);

    EXPECT_EQ(folder.read("LogOnFile.txt"), registrationLine("N0CALL", "123", 5));
    EXPECT_FALSE(form.isShown());
    QTRY_VERIFY(app->mainWindow() != first && app->mainWindow()->isVisible());
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(folder.read("NoGreeting.txt"), "\"NO\"\r\n");
    EXPECT_EQ(app->mainWindow()->text(Control::Label12), " N0CALL - - 2026");
}

TEST_F(KeybookWindow, StartUpOffersTheComputersOwnUtcOffset) {
    seedRegistered();
    folder.write("LogOnFile.txt", registrationLine("N0CALL", "012", 0));
    ASSERT_EQ(qt::SystemClock().secondsToUtc(), 5 * 3600);
    answers.expect("this computer's clock is set to an offset of 5 now", QMessageBox::Yes);
    start();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(folder.read("LogOnFile.txt"), registrationLine("N0CALL", "012", 5));
    EXPECT_EQ(app->mainWindow()->text(Control::txtTotOtrCts), "5");
}

TEST_F(KeybookWindow, ASecondKeybookOnTheSameFolderSaysWhoRunsItAndEnds) {
    seedRegistered();
    start();
    ASSERT_TRUE(app->mainWindow()->isVisible());

    answers.expect("Keybook is already running on this folder (process " +
                   std::to_string(QCoreApplication::applicationPid()) + ").");
    QtApplication second(folder.path());
    second.start();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(second.ended());
    EXPECT_EQ(second.mainWindow(), nullptr);
    EXPECT_FALSE(app->ended());
    EXPECT_TRUE(app->mainWindow()->isVisible());

    // Once the first has gone, the folder is free for the next start.
    app.reset();
    start();
    EXPECT_FALSE(app->ended());
    EXPECT_TRUE(app->mainWindow()->isVisible());
}

TEST_F(KeybookWindow, SubmitDataIsPressedFromTheKeyboardAsPushButtonsAre) {
    seedRegistered();
    start();
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Return, "K1RET"}, {Qt::Key_Enter, "K1ENT"}, {Qt::Key_Space, "K1SPC"}};
    for (auto [key, call] : keys) {
        SCOPED_TRACE(call);
        QtMainWindow* window = app->mainWindow();
        ASSERT_TRUE(bringToFront(*window));
        window->action(Menu::mnuShowLogin)->trigger();
        qt::QtLoginForm& form = app->loginForm();
        ASSERT_TRUE(bringToFront(form));
        QLineEdit* callBox = form.box(LoginBox::txtCallsignLogin);
        ASSERT_EQ(QApplication::focusWidget(), callBox);
        QTest::keyClick(callBox, Qt::Key_End);
        for (int i = callBox->text().size(); i > 0; --i) QTest::keyClick(callBox, Qt::Key_Backspace);
        QTest::keyClicks(callBox, call);
        QTest::mouseClick(form.box(LoginBox::txtEmail), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form.submitButton());

        QTest::keyClick(form.submitButton(), key);
        EXPECT_EQ(folder.read("LogOnFile.txt"), registrationLine(call));
        EXPECT_FALSE(form.isShown());
        QTRY_VERIFY(app->mainWindow() != window && app->mainWindow()->isVisible());
        EXPECT_EQ(app->mainWindow()->text(Control::Label12), std::string(" ") + call + " - - 2026");
    }
}

TEST_F(KeybookWindow, EachWindowShowsItsOwnCaptionAndAnUntitledOneKeybook) {
    folder.write("CVChapters.txt", supplyChapterTable());
    answers.readWindowSystemTitles = true;
    answers.expect("Welcome to Keybook.");  // the greeting has no title of its own
    answers.expect("You will now input information");
    start();
    if (!windowSystemTitle(app->loginForm())) GTEST_SKIP() << "needs an X display and xprop";
    EXPECT_EQ(answers.windowSystemTitles, (std::vector<std::string>{"Keybook", "Keybook"}));
    EXPECT_EQ(windowSystemTitle(app->loginForm()), "LogIn");

    folder.write("LogOnFile.txt", registrationLine());
    app.reset();
    answers.expect("VERY IMPORTANT!!!", QMessageBox::No);
    start();
    EXPECT_EQ(answers.windowSystemTitles.back(), "IMPORTANT!!!  READ THIS CAREFULLY!!!  ");
    ASSERT_TRUE(bringToFront(*app->mainWindow()));
    EXPECT_EQ(windowSystemTitle(*app->mainWindow()), std::string(kProgramCaption));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("keybook"));
}

// What the operator sees is what counts: the columns line up when every glyph shown is as
// wide as every other. Fontconfig's fixed-pitch flag is not asked: some fixed-width faces
// (Noto Sans Mono) do not carry it.
TEST_F(KeybookWindow, RecentLogAsksForCourierNewAndGetsAFixedWidthFace) {
    seedRegistered();
    start();
    QWidget* recent = app->mainWindow()->widget(Control::txtRecentLog);
    EXPECT_EQ(recent->font().family(), QStringLiteral("Courier New"));
    const QFontMetrics metrics(recent->font());
    const QString face = QFontInfo(recent->font()).family();
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
              metrics.horizontalAdvance(QStringLiteral("MMMM"))) << face.toStdString();
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiiii11111")),
              metrics.horizontalAdvance(QStringLiteral("MMMMMWWWWW"))) << face.toStdString();
}

TEST_F(KeybookWindow, DeleteLogFromTheKeyboardWithEnterKeepsTheLog) {
    seedRegistered();
    const std::string log =
        R"("K1A     ","59  ","59  ","042","ANN    ","20 ","PHN","12/07/2026","15:30 ","")" "\r\n";
    folder.write("cvqsolog.txt", log);
    start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));
    window.setFocus(Control::txtCallsign);

    // Alt+F D Enter Enter: the first Enter answers No, so there is no second question and
    // the second Enter reaches the call-sign box, which refuses Enter as always.
    answers.expectEnter("Are you sure you want to Delete the QSOLOG");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_D);
    EXPECT_TRUE(answers.allAnswered());
    answers.expect("You must press TAB to change Input Boxes");
    QTest::keyClick(operatorKeyboard(window), Qt::Key_Return);  // once the window is active again
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(answers.shown.size(), 2u);
    EXPECT_EQ(folder.read("cvqsolog.txt"), log);
    EXPECT_NE(window.text(Control::txtRecentLog).find("K1A"), std::string::npos);
}

TEST_F(KeybookWindow, StartUpWithoutTheChapterTableEndsBeforeTheEventLoop) {
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
    answers.expect("The CVChapters File is not found.");
    start();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(app->ended());
    EXPECT_FALSE(app->mainWindow()->isVisible());
}

// A Keybook.lock that is a link to the log, or a folder, would have the process id written
// into the log, or hold nobody off: the start says what stands there and goes no further.
TEST_F(KeybookWindow, ALockThatIsALinkOrAFolderIsRefusedAndTheLogKeepsItsContacts) {
    namespace fs = std::filesystem;
    seedRegistered();
    writeLog("K1ABC", "59", "012", "ANN", "20", "");
    const std::string log = folder.read("cvqsolog.txt");
    const fs::path lock = folder.path() / "Keybook.lock";
    const std::pair<const char*, void (*)(const fs::path&)> cases[] = {
        {" is a symbolic link", [](const fs::path& p) { fs::create_symlink("cvqsolog.txt", p); }},
        {" is a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const auto& [what, make] : cases) {
        make(lock);
        answers.expect(lock.string() + what);
        start();
        EXPECT_TRUE(answers.allAnswered());
        EXPECT_TRUE(app->ended());
        EXPECT_FALSE(app->mainWindow() && app->mainWindow()->isVisible());
        app.reset();  // the program ends: whatever it writes on its way out is written
        EXPECT_EQ(folder.read("cvqsolog.txt"), log) << what;
        fs::remove(lock);
    }
}

// A folder named by KEYBOOK_FOLDER or on the command line that is not there: started from
// the desktop menu nobody reads stderr, so a box names it, and nothing is created.
TEST_F(KeybookWindow, ANamedDataFolderThatDoesNotExistIsToldInAMessageBox) {
    const std::filesystem::path gone = folder.path() / "last year";
    answers.expect("The data folder " + gone.string() + " does not exist");
    app = std::make_unique<QtApplication>(gone);
    app->start();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(app->ended());
    EXPECT_FALSE(app->mainWindow());
    app.reset();
    EXPECT_FALSE(std::filesystem::exists(gone));
}

// What a screen reader hears of the status bar: each label's name and, in its description,
// the value shown; and the window carries Keybook's icon.
TEST_F(KeybookWindow, StatusValuesReachScreenReadersAndTheWindowHasItsIcon) {
    seedRegistered();
    QtMainWindow& window = startInFront();
    for (const char* name : {"keyingSpeed", "rigStatus", "dataFolder"}) {
        const QLabel* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr) << name;
        EXPECT_FALSE(label->text().isEmpty()) << name;
        EXPECT_EQ(label->accessibleDescription(), label->text()) << name;
    }
    key(Qt::Key_PageUp);  // faster: the new speed is what is read out
    const QLabel* speed = window.findChild<QLabel*>(QStringLiteral("keyingSpeed"));
    EXPECT_EQ(speed->accessibleDescription(), speed->text());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.windowIcon().pixmap(32, 32).isNull());
}

// On a 1280x1024 screen scaled 1.5 times the free area is some 850x680: the window opens
// inside it. Run again in a child with that scale, as the operator's desktop would set it.
TEST_F(KeybookWindow, OpensNoLargerThanTheScreensFreeArea) {
    if (qEnvironmentVariable("QT_SCALE_FACTOR") != QStringLiteral("1.5")) {
        QProcess scaled;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        scaled.setProcessEnvironment(env);
        scaled.setProcessChannelMode(QProcess::ForwardedChannels);
        scaled.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=KeybookWindow.OpensNoLargerThanTheScreensFreeArea")});
        ASSERT_TRUE(scaled.waitForFinished(60000));
        EXPECT_EQ(scaled.exitCode(), 0) << "the window did not fit at 1.5 times";
    }
    seedRegistered();
    QtMainWindow& window = startInFront();
    const QRect free = window.screen()->availableGeometry();
    EXPECT_LE(window.width(), free.width());
    EXPECT_LE(window.height(), free.height());
    std::cout << "screen free area " << free.width() << "x" << free.height() << ", window "
              << window.width() << "x" << window.height() << ", least it can be "
              << window.minimumSizeHint().width() << "x" << window.minimumSizeHint().height() << "\n";
}

TEST_F(KeybookWindow, CloseButtonAsksBeforeEndingTheProgram) {
    seedRegistered();
    start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));

    answers.expect("Are you sure you want to Exit Keybook?", QMessageBox::No);
    EXPECT_FALSE(window.close());
    EXPECT_FALSE(app->ended());
    EXPECT_TRUE(window.isVisible());

    answers.expect("Are you sure you want to Exit Keybook?", QMessageBox::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(app->ended());
    EXPECT_TRUE(answers.allAnswered());
}

// Keying on the machine's real first port, DTR read back from outside; skipped where the
// port is missing. The port is opened from the SetPort menu.
class KeyingWindow : public KeybookWindow {
protected:
    void SetUp() override {
        if (!reader.usable()) GTEST_SKIP() << reader.whyUnusable();
        seedRegistered();
        startInFront();
        app->mainWindow()->action(Menu::cmmPort1)->trigger();
        ASSERT_EQ(app->mainWindow()->text(Control::cboMode), "CW") << "the port did not open";
    }
    // Keybook closes the port while the reader still holds the turn on it; the reader, a
    // member of this class, would otherwise go first, and a test run beside this one (by
    // another build on the machine) would find the port still held and skip, or have its
    // line touched by this Keybook's closing while it records.
    void TearDown() override {
        KeybookWindow::TearDown();
        app.reset();
    }
    // Clicks into a box, replaces its text by typing, as the operator edits a memory.
    void retype(Control c, const char* text) {
        QTest::mouseClick(box(c), Qt::LeftButton);
        ASSERT_EQ(app->mainWindow()->focused(), c) << controlName(c);
        key(Qt::Key_A, Qt::ControlModifier);
        keys(text);
    }
    // What went out on DTR from pressing the keys until the line has rested for a while.
    std::vector<DtrRecorder::Edge> keyedBy(std::initializer_list<Qt::Key> pressed) {
        DtrRecorder recorder(reader);
        for (Qt::Key k : pressed) key(k);
        // The recorder keeps polling while the event loop runs the keyer's news.
        std::vector<DtrRecorder::Edge> edges;
        QTest::qWait(1);
        edges = recorder.edgesUntilQuiet(std::chrono::milliseconds(700), std::chrono::seconds(20));
        EXPECT_FALSE(reader.dtr()) << "the message ended with the key down";
        return edges;
    }
    DtrReader reader;
};

TEST_F(KeybookWindow, TheStatusBarShowsTheKeyingSpeedBesideTheRigAndPageUpRaisesIt) {
    seedRegistered();
    QtMainWindow& window = startInFront();
    auto* speed = window.findChild<QLabel*>(QStringLiteral("keyingSpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_TRUE(speed->isVisible());
    EXPECT_EQ(speed->accessibleName(), QStringLiteral("Keying speed"));
    EXPECT_EQ(speed->text(), QStringLiteral("13 wpm"));
    auto* rig = window.findChild<QLabel*>(QStringLiteral("rigStatus"));
    ASSERT_NE(rig, nullptr);
    EXPECT_TRUE(rig->isVisible());
    EXPECT_EQ(speed->parentWidget(), rig->parentWidget());
    EXPECT_LT(speed->x(), rig->x()) << "the speed stands left of the rig's line";

    key(Qt::Key_PageUp, Qt::NoModifier, 2);
    EXPECT_EQ(speed->text(), QStringLiteral("17 wpm"));
    key(Qt::Key_PageDown);
    EXPECT_EQ(speed->text(), QStringLiteral("15 wpm"));
    // Shown also when the message boxes of a shown status line come and go.
    window.showStatus("No keying port open: choose SetPort to send CW.");
    EXPECT_TRUE(speed->isVisible());
    EXPECT_EQ(window.focused(), Control::txtCallsign);
}

// 5 T's are 31 units from the first key-down to the last key-up: 2.19 s at 17 wpm, 2.48 s at
// 15 and 1.96 s at 19. The check allows 4 % for the reader's polling on a busy machine.
TEST_F(KeyingWindow, PageUpTwiceFromThirteenKeysSeventeenWordsPerMinute) {
    retype(Control::txtF1, "ttttt");
    retype(Control::txtCallsign, "");
    key(Qt::Key_PageUp, Qt::NoModifier, 2);
    const auto edges = keyedBy({Qt::Key_F1});
    const std::chrono::nanoseconds unit = std::chrono::nanoseconds(1'200'000'000) / 17;
    EXPECT_EQ(heardRuns(edges, unit), plannedRuns("TTTTT"));
    ASSERT_GE(edges.size(), 2u);
    const double seconds = std::chrono::duration<double>(edges.back().time - edges.front().time).count();
    EXPECT_NEAR(seconds, 31 * 1.2 / 17, 0.04 * 31 * 1.2 / 17);
}

// The call, then the report: F2 pressed while F9 is keying waits for the call. A memory
// holding {CALL} then keys the call still in the box.
TEST_F(KeyingWindow, F9ThenF2KeyTheCallThenTheReportAndACallMemoryKeysTheCallTyped) {
    retype(Control::txtF3, "{call} tu");
    retype(Control::txtCallsign, "k4abc");
    key(Qt::Key_PageUp, Qt::NoModifier, 6);  // 25 wpm
    const std::chrono::nanoseconds unit = std::chrono::nanoseconds(1'200'000'000) / 25;
    EXPECT_EQ(heardRuns(keyedBy({Qt::Key_F9, Qt::Key_F2}), unit), plannedRuns("K4ABC 59"));
    EXPECT_EQ(heardRuns(keyedBy({Qt::Key_F3}), unit), plannedRuns("K4ABC TU"));
    EXPECT_EQ(box(Control::txtF3)->text(), QStringLiteral("{call} tu"));
}

// Memories edited by hand in the window: F3 holding {CALL} keys nothing while the call box
// is empty and the status bar says why; in F4 a brace without its partner is left out with
// its word only, the rest keyed, and the status bar says so.
TEST_F(KeyingWindow, ACallMemoryWaitsForACallAndAnUnpairedBraceTakesOnlyItsWord) {
    retype(Control::txtF3, "{call} tu");
    retype(Control::txtF4, "tu {call 73");
    retype(Control::txtCallsign, "");
    QStatusBar* status = app->mainWindow()->statusBar();
    EXPECT_TRUE(keyedBy({Qt::Key_F3}).empty()) << "F3 keyed without a call";
    EXPECT_EQ(status->currentMessage(),
              QStringLiteral("F3 holds {CALL} and the call box is empty: nothing was sent."));
    retype(Control::txtCallsign, "k4abc");
    key(Qt::Key_PageUp, Qt::NoModifier, 6);  // 25 wpm: the word gap is shorter than the quiet
    const std::chrono::nanoseconds unit = std::chrono::nanoseconds(1'200'000'000) / 25;
    EXPECT_EQ(heardRuns(keyedBy({Qt::Key_F4}), unit), plannedRuns("TU 73"));
    EXPECT_EQ(status->currentMessage(),
              QStringLiteral("{call has a brace without its partner and was left out of the message."));
}

// Ctrl+Q starts the auto-CQ: F1 goes out, and again 3 s after it ended; typing the first
// letter of an answering call ends it, and the line stays at rest after the next pause.
TEST_F(KeyingWindow, AutoCqRepeatsF1UntilTheOperatorTypesACall) {
    retype(Control::txtF1, "t");
    retype(Control::txtCallsign, "");
    key(Qt::Key_Q, Qt::ControlModifier);
    for (int call = 1; call <= 2; ++call) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.dtr(); }, 6000)) << "call " << call;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.dtr(); }, 2000)) << "call " << call;
    }
    keys("k");
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("K"));
    DtrRecorder recorder(reader);
    QTest::qWait(4500);
    EXPECT_TRUE(recorder.edgesUntilQuiet(std::chrono::milliseconds(0), std::chrono::seconds(1)).empty())
        << "the auto-CQ went on after a call was typed";
}

// The operator has typed the answering call and tabs on while the auto-CQ still runs (it was
// started again, or the call came from a spot): typing the chapter or the name ends it as
// typing the call does.
TEST_F(KeyingWindow, AutoCqEndsOnTypingTheChapterOrTheName) {
    retype(Control::txtF1, "t");
    retype(Control::txtCallsign, "k4abc");
    const struct {
        Control box;
        int tabs;
        const char* typed;
    } steps[] = {{Control::txtChapter, 3, "7"}, {Control::txtName, 1, "joe"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(controlName(step.box));
        for (int i = 0; i < step.tabs; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(app->mainWindow()->focused(), step.box);
        key(Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.dtr(); }, 6000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !reader.dtr(); }, 2000));
        QTest::keyClicks(box(step.box), step.typed);
        DtrRecorder recorder(reader);
        QTest::qWait(4500);
        EXPECT_TRUE(recorder.edgesUntilQuiet(std::chrono::milliseconds(0), std::chrono::seconds(1)).empty())
            << "the auto-CQ went on after typing";
    }
}

// Ctrl+K opens Send Text in front, ready for typing (as a window manager would, the test
// waits for the window system to make it active).
qt::QtSendTextWindow& openSendText(QtMainWindow& window) {
    auto& sendText = static_cast<qt::QtSendTextWindow&>(window.sendTextWindow());
    pressKey(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sendText.window(); }))
        << "Send Text did not come to the front";
    EXPECT_EQ(QApplication::focusWidget(), sendText.typingBox()) << "the cursor is not in its box";
    return sendText;
}

TEST_F(KeybookWindow, SendTextWithNoPortOpenSaysSoAndShowsNothingTyped) {
    seedRegistered();
    QtMainWindow& window = startInFront();
    qt::QtSendTextWindow& sendText = openSendText(window);
    const QString noPort = QStringLiteral("No keying port open: choose SetPort to send CW.");
    EXPECT_EQ(sendText.statusLine()->currentMessage(), noPort);
    keys("cq");
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QString());
    EXPECT_EQ(sendText.statusLine()->currentMessage(), noPort);
}

// Typed text goes out as one text; F2 pressed in Send Text follows it after a word gap.
TEST_F(KeyingWindow, SendTextKeysWhatIsTypedAndAMemoryFollowsIt) {
    key(Qt::Key_PageUp, Qt::NoModifier, 6);  // 25 wpm
    qt::QtSendTextWindow& sendText = openSendText(*app->mainWindow());
    DtrRecorder recorder(reader);
    keys("k4abc");
    key(Qt::Key_F2);
    const auto edges = recorder.edgesUntilQuiet(std::chrono::milliseconds(700), std::chrono::seconds(20));
    const std::chrono::nanoseconds unit = std::chrono::nanoseconds(1'200'000'000) / 25;
    EXPECT_EQ(heardRuns(edges, unit), plannedRuns("K4ABC 59"));
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QStringLiteral("K4ABC"));
    EXPECT_FALSE(reader.dtr());
}

// Escape in Send Text during the first character: it ends, nothing typed after it goes
// out, and the box keeps exactly what was keyed.
TEST_F(KeyingWindow, EscapeInSendTextStopsAfterTheCharacterOnTheAir) {
    qt::QtSendTextWindow& sendText = openSendText(*app->mainWindow());
    DtrRecorder recorder(reader);
    keys("test test");
    ASSERT_TRUE(reader.seesDtrRise(std::chrono::seconds(5)));
    key(Qt::Key_Escape);
    const auto edges = recorder.edgesUntilQuiet(std::chrono::milliseconds(700), std::chrono::seconds(20));
    const QString left = sendText.typingBox()->toPlainText();
    EXPECT_TRUE(left.startsWith(QLatin1Char('T')) && left.size() < 9) << left.toStdString();
    const std::chrono::nanoseconds unit = std::chrono::nanoseconds(1'200'000'000) / 13;
    EXPECT_EQ(heardRuns(edges, unit), plannedRuns(left.toStdString()));
    EXPECT_FALSE(reader.dtr());
}

TEST_F(KeybookWindow, SubmissionDetailsAreChosenFromTheKeyboardAndKept) {
    seedRegistered();
    QtMainWindow& window = startInFront();
    QTimer::singleShot(0, &window, [&] {
        QWidget* form = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (form = QApplication::activeModalWidget()) != nullptr; }, 3000))
            << "the form did not open";
        ASSERT_TRUE(bringToFront(*form));  // what a window manager does with a new dialog
        QTest::keyClick(form->focusWidget(), Qt::Key_Down);  // power: LOW to HIGH
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab, Qt::NoModifier);
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(form->focusWidget(), "oh");  // location
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);  // operators: left empty
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(form->focusWidget(), "2026-12-12 1400");  // the contest begins
        QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(form->focusWidget(), "2026-12-13 02:00x");  // a stray letter is not taken
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    window.action(Menu::mnuSubmissionDetails)->trigger();
    EXPECT_EQ(folder.read("KeybookSubmission.txt"),
              "\"HIGH\",\"FIXED\",\"ONE\",\"NON-ASSISTED\",\"OH\",\"\",\"2026-12-12 1400\",\"2026-12-13 02:00\"\r\n");

    // Opened again, the form shows the period kept: Return alone keeps it as it is.
    QTimer::singleShot(0, &window, [&] {
        QWidget* form = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (form = QApplication::activeModalWidget()) != nullptr; }, 3000))
            << "the form did not open";
        ASSERT_TRUE(bringToFront(*form));
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    const std::string kept = folder.read("KeybookSubmission.txt");
    window.action(Menu::mnuSubmissionDetails)->trigger();
    EXPECT_EQ(folder.read("KeybookSubmission.txt"), kept);
}

// The Qt dialogs with the folder chooser answered, as the log manager would pick the folder
// of logs received in it; every other dialog is the real one.
class FolderPicking : public qt::QtDialogs {
public:
    explicit FolderPicking(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> chooseFolder(std::string_view title, const std::string&) override {
        titles.emplace_back(title);
        return folder_;
    }
    std::vector<std::string> titles;

private:
    std::string folder_;
};

TEST_F(KeybookWindow, CrossCheckLogsListsTheSummaryOfTheFolderPicked) {
    seedRegistered();
    TempFolder received;
    writeReceivedLogs(received);
    auto dialogs = std::make_unique<FolderPicking>(received.path().string());
    FolderPicking& picking = *dialogs;
    app = std::make_unique<QtApplication>(folder.path(), std::move(dialogs));
    app->start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));

    ASSERT_TRUE(pickFromMenu(window, Qt::Key_P, "Cross-Check Logs…"));
    EXPECT_EQ(picking.titles, std::vector<std::string>{"Cross-Check Logs"});
    auto* listing = static_cast<QPlainTextEdit*>(window.widget(Control::txtPrevCon));
    ASSERT_TRUE(listing->isVisible());
    const std::string shown = listing->toPlainText().toStdString();
    EXPECT_NE(shown.find("2 logs, 4 contacts checked."), std::string::npos) << shown;
    EXPECT_NE(shown.find("OUT-OF-PERIOD: 1"), std::string::npos) << shown;
    EXPECT_NE(received.read("crosscheck/questioned.csv").find("W6XX,2026-06-14,0215,40,CW,W1AW,OUT-OF-PERIOD"),
              std::string::npos);

    // The operator goes back to logging: the cursor is still in the call box.
    keys("w1aw");
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("W1AW"));
}

}  // namespace
}  // namespace keybook::test
