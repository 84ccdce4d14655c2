#pragma once
// A fixture for window tests driven by the operator's keys: a real data folder, the real
// window started in it and brought to the front with the cursor in the call box, and real
// message boxes answered as scripted (a box nobody expected fails the test).

#include <gtest/gtest.h>

#include <QLineEdit>
#include <memory>
#include <string>
#include <vector>

#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"

namespace keybook::test {

// Public, so the operator's keys of a table of cases can drive it.
class OperatorWindow : public testing::Test {
public:
    // Starts the window on what the test wrote into `folder`.
    void start() {
        app = std::make_unique<qt::QtApplication>(folder.path());
        app->start();
        window = app->mainWindow();
        ASSERT_TRUE(bringToFront(*window));
        ASSERT_EQ(window->focused(), Control::txtCallsign);
    }
    void TearDown() override { EXPECT_EQ(answers.unexpected, std::vector<std::string>{}); }

    void keys(const char* text) { typeKeys(*window, text); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, int times = 1) {
        pressKey(*window, k, m, times);
    }
    // What the box shows, as Unicode in UTF-8 (the slashed zero as Ø).
    std::string shown(Control c) const {
        return qobject_cast<QLineEdit*>(window->widget(c))->text().toStdString();
    }

    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<qt::QtApplication> app;
    qt::QtMainWindow* window = nullptr;
};

}  // namespace keybook::test
