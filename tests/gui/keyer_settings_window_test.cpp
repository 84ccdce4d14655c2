// Keyer Settings in the real window: the operator picks the keyer with the arrow keys (and
// types a WinKeyer's device), the choice is kept in the data folder and SetPort opens it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"
#include "support/winkeyer_emulator.h"

namespace keybook::test {
namespace {

using namespace std::chrono_literals;
using qt::QtApplication;
using qt::QtMainWindow;

class KeyerSettingsWindow : public testing::Test {
protected:
    void SetUp() override {
        seedRegistered(folder);
        app = std::make_unique<QtApplication>(folder.path());
        app->start();
        window = app->mainWindow();
        ASSERT_TRUE(bringToFront(*window));
    }
    void TearDown() override {
        app.reset();
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
    }
    // CW, Keyer Settings…: `keys` pressed in the form as it opens, then Enter.
    void chooseKeyer(const std::function<void(QWidget& form)>& keys) {
        QTimer::singleShot(0, window, [&] {
            QWidget* form = nullptr;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (form = QApplication::activeModalWidget()) != nullptr; }, 5000));
            ASSERT_TRUE(bringToFront(*form));
            keys(*form);
            QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        });
        window->action(Menu::mnuKeyerSettings)->trigger();
    }

    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<QtApplication> app;
    QtMainWindow* window = nullptr;
};

TEST_F(KeyerSettingsWindow, TheRigChosenWithTheArrowKeysIsKeptAndSetPortAsksForARig) {
    chooseKeyer([](QWidget& form) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Down);  // the DTR line to the WinKeyer
        QTest::keyClick(form.focusWidget(), Qt::Key_Down);  // on to the rig
    });
    EXPECT_EQ(folder.read("KeybookKeyer.txt"), "\"RIG\",\"\"\r\n");
    answers.expect("No rig is connected: keying through the rig needs one");
    window->action(Menu::cmmPort1)->trigger();
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(window->text(Control::cboMode), "PHN");
}

TEST_F(KeyerSettingsWindow, AWinKeyerWithItsDeviceTypedInTheFormIsOpenedBySetPort) {
    WinKeyerEmulator emulator{20ms};
    if (!emulator.ok()) GTEST_SKIP() << "no pseudo-terminal on this system";
    chooseKeyer([&](QWidget& form) {
        QTest::keyClick(form.focusWidget(), Qt::Key_Down);  // the WinKeyer
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);   // its device
        QTest::keyClicks(form.focusWidget(), QString::fromStdString(emulator.slavePath()));
    });
    EXPECT_EQ(folder.read("KeybookKeyer.txt"), "\"WINKEYER\",\"" + emulator.slavePath() + "\"\r\n");
    window->action(Menu::cmmPort1)->trigger();
    EXPECT_EQ(window->text(Control::cboMode), "CW");
    EXPECT_TRUE(emulator.waitFor(2s, [](const WinKeyerEmulator& e) { return e.hostOpen(); }));
    window->action(Menu::mnudisablePort)->trigger();  // before the emulator goes
}

}  // namespace
}  // namespace keybook::test
