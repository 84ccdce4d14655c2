// The real main window with its Keybook over a temporary data folder, driven from the
// keyboard as the operator drives it; message boxes are real and answered by script.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "gui_support.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_main_window.h"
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

    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<QtApplication> app;
};

TEST_F(KeybookWindow, ContactTypedWithTabAndLoggedWithInsertReachesTheLog) {
    seedRegistered();
    answers.acceptUnscriptedNotices();  // the checks' notices are the core tests' business
    start();
    QtMainWindow& window = *app->mainWindow();
    ASSERT_TRUE(bringToFront(window));
    window.setFocus(Control::txtCallsign);

    QTest::keyClicks(box(Control::txtCallsign), "w0abc");
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("W\u00D8ABC"));
    for (auto [c, typed] : {std::pair{Control::txtYears, "59"}, {Control::txtRptRcv, "57"},
                            {Control::txtChapter, "007"}, {Control::txtName, "joe"}}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(window.focused(), c) << controlName(c);
        QTest::keyClicks(box(c), typed);
    }
    QTest::keyClick(&window, Qt::Key_Insert);

    const std::string log = folder.read("cvqsolog.txt");
    const std::string fields = "\"W\xD8" "ABC   \",\"59  \",\"57  \",\"007\",\"JOE    \",\"20 \",\"PHN\",";
    EXPECT_EQ(log.substr(0, fields.size()), fields) << log;
    EXPECT_EQ(log.substr(log.size() - 5), ",\"\"\r\n") << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
    EXPECT_EQ(box(Control::txtCallsign)->text(), QString());
    EXPECT_NE(window.text(Control::txtRecentLog).find("W\xD8" "ABC"), std::string::npos);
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

TEST_F(KeybookWindow, StartUpWithoutTheChapterTableEndsBeforeTheEventLoop) {
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
    answers.expect("The CVChapters File is not found.");
    start();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_TRUE(app->ended());
    EXPECT_FALSE(app->mainWindow()->isVisible());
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

}  // namespace
}  // namespace keybook::test
