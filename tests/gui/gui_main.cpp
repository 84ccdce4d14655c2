// The GUI tests need a QApplication before any widget exists. They want a real window system
// (run them under xvfb-run); without a display they fall back to the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>

#include "gui/qt_application.h"

int main(int argc, char** argv) {
    // Five hours west of Greenwich all year, the zone of the registrations the tests write,
    // whatever zone the machine running them is in.
    qputenv("TZ", "EST5");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    keybook::qt::nameApplication();
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Tests open and close many windows; none of them ends the test program.
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
