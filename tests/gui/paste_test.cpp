// Text that reaches an entry box by paste takes the same rules as typed text, on every way a
// line edit takes a paste; and every box holds no more than its field of the log record.
// The real main window with its Keybook over a temporary data folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>

#include "gui_support.h"
#include "gui/key_input.h"
#include "gui/qt_application.h"
#include "gui/qt_main_window.h"
#include "support/harness.h"

namespace keybook::test {
namespace {

using qt::QtApplication;
using qt::QtMainWindow;

class PasteIntoBoxes : public testing::Test {
protected:
    void SetUp() override {
        folder.write("CVChapters.txt", supplyChapterTable());
        folder.write("LogOnFile.txt", registrationLine());
        folder.write("NoGreeting.txt", "\"NO\"\r\n");
        app = std::make_unique<QtApplication>(folder.path());
        app->start();
        ASSERT_TRUE(bringToFront(window()));
        window().setFocus(Control::txtCallsign);
    }
    void TearDown() override {
        EXPECT_EQ(answers.unexpected, std::vector<std::string>{});
        EXPECT_TRUE(answers.allAnswered());
    }
    QtMainWindow& window() { return *app->mainWindow(); }
    QLineEdit* box(Control c) { return qobject_cast<QLineEdit*>(window().widget(c)); }

    // Pastes `text` from the clipboard with Ctrl+V into a box that holds the cursor.
    void ctrlV(Control c, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        box(c)->clear();
        QTest::keyClick(box(c), Qt::Key_V, Qt::ControlModifier);
    }

    TempFolder folder;
    MessageBoxAnswerer answers;
    std::unique_ptr<QtApplication> app;
};

// The operator's ways to paste into a box, each given the message boxes it may meet and what
// it pastes.
struct Route {
    const char* name;
    std::function<void(MessageBoxAnswerer&, QLineEdit*, const QString&)> paste;
};

QPoint inside(QWidget* w) { return QPoint(6, w->height() / 2); }

const Route kRoutes[] = {
    {"Ctrl+V",
     [](MessageBoxAnswerer&, QLineEdit* box, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
     }},
    {"Shift+Insert",
     [](MessageBoxAnswerer& answers, QLineEdit* box, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         // Insert logs whatever Shift says; with the entry empty the log refuses first.
         answers.expect("Not all functions completed correctly.");
         answers.expect("You Must complete all Input to Log a Contact");
         QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
     }},
    {"middle click",
     [](MessageBoxAnswerer&, QLineEdit* box, const QString& text) {
         QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
         QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, inside(box));
     }},
    {"context menu",
     [](MessageBoxAnswerer&, QLineEdit* box, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QContextMenuEvent event(QContextMenuEvent::Mouse, inside(box), box->mapToGlobal(inside(box)));
         QApplication::sendEvent(box, &event);
         QMenu* menu = nullptr;
         ASSERT_TRUE(QTest::qWaitFor(
             [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
         QAction* paste = nullptr;
         for (QAction* a : menu->actions())
             if (a->text().startsWith(QStringLiteral("&Paste"))) paste = a;
         ASSERT_NE(paste, nullptr);
         ASSERT_TRUE(paste->isEnabled());
         QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(paste).center());
     }},
    {"drop",
     [](MessageBoxAnswerer&, QLineEdit* box, const QString& text) {
         QMimeData data;
         data.setText(text);
         // A drag enters the box before it drops there.
         QDragEnterEvent enter(inside(box), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &enter);
         QDropEvent drop(QPointF(inside(box)), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &drop);
     }},
};

TEST_F(PasteIntoBoxes, EveryWayOfPastingMeetsTheTypingRules) {
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "needs a window system with a selection (run under xvfb-run)";
    for (const Route& route : kRoutes) {
        box(Control::txtCallsign)->clear();
        route.paste(answers, box(Control::txtCallsign), QStringLiteral("n7\"x0"));
        // Upper case, the slashed zero, and no double quote.
        EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("N7X\u00D8")) << route.name;
    }
}

TEST_F(PasteIntoBoxes, EachBoxKeepsItsOwnRules) {
    struct Case {
        Control box;
        QString pasted, kept;
    };
    const Case cases[] = {
        // Letters of Windows-1252 kept and upper-cased; the quote and a letter the code page
        // lacks refused.
        {Control::txtName, QStringLiteral("m\u00FCl\"l\u0141er\u00E9"), QStringLiteral("M\u00DCLLER\u00C9")},
        {Control::txtComment, QStringLiteral("said \"hi\" \u00C4 \u20AC\u0141"), QStringLiteral("said hi \u00C4 \u20AC")},
        // A pasted line brings its line end; the box keeps the line.
        {Control::txtComment, QStringLiteral("QRP\r\n"), QStringLiteral("QRP")},
        // Cut to the field's width, as typing stops there.
        {Control::txtCallsign, QStringLiteral("kb1abcdefghij"), QStringLiteral("KB1ABCDE")},
        {Control::txtChapter, QStringLiteral("12345"), QStringLiteral("123")},
    };
    for (const Case& c : cases) {
        window().setFocus(c.box);
        ctrlV(c.box, c.pasted);
        EXPECT_EQ(box(c.box)->text(), c.kept) << controlName(c.box);
    }
}

TEST_F(PasteIntoBoxes, PastedLettersInTheChapterBoxAreAnInvalidEntry) {
    window().setFocus(Control::txtChapter);
    answers.expect("Invalid Entry");
    QGuiApplication::clipboard()->setText(QStringLiteral("ab"), QClipboard::Selection);
    if (!QGuiApplication::clipboard()->supportsSelection()) GTEST_SKIP() << "no selection";
    QTest::mouseClick(box(Control::txtChapter), Qt::MiddleButton, Qt::NoModifier, inside(box(Control::txtChapter)));
    EXPECT_EQ(box(Control::txtChapter)->text(), QString());
    EXPECT_EQ(window().focused(), Control::txtChapter);
}

TEST_F(PasteIntoBoxes, TypingStopsAtTheFieldsWidth) {
    struct Case {
        Control box;
        const char* typed;
        QString kept;
    };
    const Case cases[] = {
        {Control::txtCallsign, "kb1abcdefghij", QStringLiteral("KB1ABCDE")},
        {Control::txtName, "alexandra", QStringLiteral("ALEXAND")},
        {Control::txtComment, "worked him on every band this weekend",
         QStringLiteral("worked him on every band this weekend")},
    };
    for (const Case& c : cases) {
        window().setFocus(c.box);
        box(c.box)->clear();
        QTest::keyClicks(box(c.box), c.typed);
        EXPECT_EQ(box(c.box)->text(), c.kept) << controlName(c.box);
    }
    // Every box of a fixed field holds exactly the field's width.
    const std::pair<Control, int> widths[] = {
        {Control::txtCallsign, 8}, {Control::txtYears, 4}, {Control::txtRptRcv, 4}, {Control::txtChapter, 3},
        {Control::txtName, 7},     {Control::txtDate, 10}, {Control::txtTime, 6}};
    for (auto [c, width] : widths) EXPECT_EQ(box(c)->maxLength(), width) << controlName(c);
}

TEST(PasteFilter, RefusedCharactersBeepOnceEach) {
    int beeps = 0;
    const auto keyPress = [](int code) { return code == '"' ? 0 : code; };
    const QString kept = qt::filterText(QStringLiteral("A\u0141\"B\u4E2D\tC"), keyPress, [&] { ++beeps; });
    EXPECT_EQ(kept, QStringLiteral("ABC"));
    EXPECT_EQ(beeps, 2);  // the two characters Windows-1252 lacks; the quote is the handler's
}

}  // namespace
}  // namespace keybook::test
