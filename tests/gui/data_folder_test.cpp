// File, Open Data Folder on the real window: the operator opens last year's folder from the
// menu; the lock follows the switch, and the status bar names the folder in use.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <filesystem>

#include "gui_support.h"
#include "logbook/qso_record.h"
#include "os/folder_lock.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using qt::QtApplication;
using qt::QtMainWindow;

void seedRegistered(const TempFolder& f, const char* call) {
    f.write("CVChapters.txt", supplyChapterTable());
    f.write("LogOnFile.txt", registrationLine());
    f.write("NoGreeting.txt", "\"NO\"\r\n");
    f.write("cvqsolog.txt", QsoRecord::fromFields({call, "59", "59", "012", "ANN", "20", "PHN",
                                                   "12/06/2025", "14:00", ""}).toLine() + "\r\n");
}

class OpenDataFolder : public testing::Test {
protected:
    void SetUp() override {
        seedRegistered(thisYear, "W1AW");
        // The fourth test expects this shipped table's contents (equal to supplyChapterTable()) to
        // be copied into a folder that has none.
        app.setShippedChapterTable(std::filesystem::path(KEYBOOK_DATA_DIR) / "CVChapters.txt");
        // The chooser stands in for the folder dialog. It records the folder it was opened from
        // and returns whatever the test put in chosen, so the default-constructed path is the
        // cancel case.
        app.setFolderChooser([this](const std::filesystem::path& current) {
            offeredFrom = current;
            return chosen;
        });
        app.start();
        // The key clicks below go to the focused window, so the test stops here if the main window
        // cannot be brought to the front.
        ASSERT_TRUE(bringToFront(*app.mainWindow()));
    }
    // Every message box shown during the test must have been announced with answers.expect first;
    // any other box's text lands in answers.unexpected and fails the test here.
    void TearDown() override { EXPECT_EQ(answers.unexpected, std::vector<std::string>{}); }

    // Alt+F opens the File menu, O its Open Data Folder item, as the operator types them.
    void openFromTheMenu() {
        QTest::keyClick(app.mainWindow(), Qt::Key_F, Qt::AltModifier);
        // Alt+F opens the popup asynchronously. The O key must wait until the popup exists, or it
        // would reach the main window instead.
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
        // Lets the chosen menu action run before the test inspects the result.
        QApplication::processEvents();
    }
    QString statusFolder() const {
        return app.mainWindow()->findChild<QLabel*>(QStringLiteral("dataFolder"))->text();
    }
    static QString q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
    // Probes with a fresh lock of its own. Held means this probe got the lock, so no running
    // Keybook holds the folder; HeldByOther means the application still holds it.
    FolderLock::State lockState(const std::filesystem::path& p) { return FolderLock(p).state(); }

    TempFolder thisYear, lastYear;
    std::filesystem::path chosen, offeredFrom;
    MessageBoxAnswerer answers;
    // Declared after thisYear and answers, so both exist before the application is built on
    // thisYear's path, and both outlive it on teardown.
    QtApplication app{thisYear.path()};
};

TEST_F(OpenDataFolder, LastYearsFolderOpensWithItsLogAndTakesTheLockAlong) {
    seedRegistered(lastYear, "K1ABC");
    EXPECT_TRUE(statusFolder().endsWith(q(thisYear.path())));
    EXPECT_TRUE(q(app.mainWindow()->text(Control::txtRecentLog).c_str()).contains("W1AW"));
    chosen = lastYear.path();

    openFromTheMenu();
    EXPECT_EQ(offeredFrom, thisYear.path());
    QTRY_COMPARE(app.dataFolder(), lastYear.path());
    // The main window is read again through app.mainWindow() because the switch may replace it;
    // only a refused or cancelled switch keeps the same pointer.
    QTRY_VERIFY(app.mainWindow() && app.mainWindow()->isVisible());
    EXPECT_TRUE(statusFolder().endsWith(q(lastYear.path())));
    const std::string recent = app.mainWindow()->text(Control::txtRecentLog);
    EXPECT_NE(recent.find("K1ABC"), std::string::npos);
    EXPECT_EQ(recent.find("W1AW"), std::string::npos);
    // This year's folder is free for another Keybook; last year's is held.
    EXPECT_EQ(lockState(thisYear.path()), FolderLock::State::Held);
    EXPECT_EQ(lockState(lastYear.path()), FolderLock::State::HeldByOther);
}

TEST_F(OpenDataFolder, AFolderAnotherKeybookHoldsIsRefusedAndNothingChanges) {
    seedRegistered(lastYear, "K1ABC");
    // The test takes last year's lock itself, so the application's own attempt must find it held
    // by someone else.
    FolderLock other(lastYear.path());
    ASSERT_EQ(other.state(), FolderLock::State::Held);
    QtMainWindow* before = app.mainWindow();
    chosen = lastYear.path();
    answers.expect("Keybook is already running on this folder");

    openFromTheMenu();
    // A refusal changes no state that QTRY could wait on, so a fixed pause lets the box and any
    // fallout happen first.
    QTest::qWait(100);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(app.dataFolder(), thisYear.path());
    EXPECT_EQ(app.mainWindow(), before);
    EXPECT_EQ(lockState(thisYear.path()), FolderLock::State::HeldByOther);
}

TEST_F(OpenDataFolder, CancelAndTheSameFolderChangeNothing) {
    QtMainWindow* before = app.mainWindow();
    // Two answers are tried in turn: the default path, which is Cancel, and the folder already
    // open. Neither may move the lock or rebuild the window.
    for (const std::filesystem::path& answer : {std::filesystem::path(), thisYear.path()}) {
        chosen = answer;
        openFromTheMenu();
        QTest::qWait(100);
        EXPECT_EQ(app.dataFolder(), thisYear.path());
        EXPECT_EQ(app.mainWindow(), before);
        EXPECT_EQ(lockState(thisYear.path()), FolderLock::State::HeldByOther);
    }
}

TEST_F(OpenDataFolder, AFolderWithoutAChapterTableIsGivenOneOnlyWhenTheOperatorSaysYes) {
    chosen = lastYear.path();
    // This unrelated file shows that supplying the chapter table adds a file without disturbing
    // what the folder already holds.
    lastYear.write("notes.txt", "mine");

    answers.expect("holds no chapter table", QMessageBox::No);
    openFromTheMenu();
    QTest::qWait(100);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(app.dataFolder(), thisYear.path());
    EXPECT_FALSE(lastYear.exists("CVChapters.txt"));

    answers.expect("holds no chapter table", QMessageBox::Yes);
    // After Yes, the three boxes are expected in this order: the chapter-table question, the
    // welcome, and the registration prompt.
    answers.expect("Welcome to Keybook.");  // a folder without a registration: the first run
    answers.expect("You will now input information");
    openFromTheMenu();
    QTRY_COMPARE(app.dataFolder(), lastYear.path());
    QTRY_VERIFY(answers.allAnswered());
    EXPECT_EQ(lastYear.read("CVChapters.txt"), supplyChapterTable());
    EXPECT_EQ(lastYear.read("notes.txt"), "mine");
    EXPECT_TRUE(app.loginForm().isShown());
}

}  // namespace
}  // namespace keybook::test
