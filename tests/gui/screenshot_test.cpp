// Takes the picture of the main window that the README shows. Runs only when asked:
//   KEYBOOK_SCREENSHOT=docs/screenshot.png xvfb-run -a build/tests/keybook_gui_tests
//       --gtest_filter=Screenshot.*
// (tests/gui/screenshot.sh does exactly that).

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include "gui_support.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

// A short contest in progress, in the log's own format.
constexpr const char* kSampleLog =
    "\"K\xD8" "ABC   \",\"59  \",\"59  \",\"007\",\"BOB    \",\"20 \",\"PHN\",\"03/14/2026\",\"18:02 \",\"\"\r\n"
    "\"W1AW    \",\"599 \",\"579 \",\"012\",\"ANN    \",\"40 \",\"CW \",\"03/14/2026\",\"18:09 \",\"\"\r\n"
    "\"N5XYZ   \",\"59  \",\"57  \",\"000\",\"TED    \",\"20 \",\"PHN\",\"03/14/2026\",\"18:15 \",\"NCV\"\r\n"
    "\"VE3AB   \",\"599 \",\"599 \",\"031\",\"LIZ    \",\"40 \",\"CW \",\"03/14/2026\",\"18:22 \",\"\"\r\n"
    "\"KB9\xD8" "QR  \",\"59  \",\"59  \",\"044\",\"SAM    \",\"15 \",\"PHN\",\"03/14/2026\",\"18:30 \",\"\"\r\n";

TEST(Screenshot, MainWindowWithASampleLog) {
    const QString target = qEnvironmentVariable("KEYBOOK_SCREENSHOT");
    if (target.isEmpty()) GTEST_SKIP() << "set KEYBOOK_SCREENSHOT to the PNG file to write";

    TempFolder folder;
    folder.write("CVChapters.txt", supplyChapterTable());
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
    folder.write("cvqsolog.txt", kSampleLog);
    folder.write("chapsworked.txt", "\"007\"\r\n\"044\"\r\n");
    folder.write("CWchapsworked.txt", "\"012\"\r\n\"031\"\r\n");
    MessageBoxAnswerer answers;
    qt::QtApplication app(folder.path());
    app.start();
    qt::QtMainWindow& window = *app.mainWindow();
    ASSERT_TRUE(bringToFront(window));
    window.setFocus(Control::txtCallsign);
    QTest::keyClicks(window.widget(Control::txtCallsign), "w0xyz");
    QTest::qWait(1200);  // one clock tick fills the date, time and score

    const QImage shot = window.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(target, "PNG")) << target.toStdString();
    EXPECT_EQ(QImage(target).size(), shot.size());
    EXPECT_TRUE(answers.unexpected.empty());
}

}  // namespace
}  // namespace keybook::test
