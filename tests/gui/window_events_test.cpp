// The main window's event plumbing on its own: a recorder stands in for the Keybook, so
// each test sees exactly which handler calls one keystroke or focus change produces.

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>

#include "gui_support.h"
#include "support/focus_cases.h"
#include "gui/control_list.h"
#include "gui/qt_main_window.h"
#include "gui/send_text_window.h"

namespace keybook::test {
namespace {

using Calls = std::vector<std::string>;
using qt::QtMainWindow;

// Builds the QString from the view's data and size, so the name needs no terminating null; the
// names compared against objectName here are plain ASCII, which Latin-1 covers.
QString qName(std::string_view n) { return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size())); }

// Each test starts with a window that holds a recorder, is active, has the cursor in txtCallsign,
// and has an empty record, so expectations list only the calls the test itself causes.
class WindowEvents : public testing::Test {
protected:
    void SetUp() override {
        // The raw pointer is taken before ownership moves into the window; it stays valid as long
        // as the fixture's window lives.
        auto handlers = std::make_unique<RecordingHandlers>();
        rec = handlers.get();
        window.attach(std::move(handlers));
        // The keystrokes and focus changes below depend on the window being active, so a test
        // stops here rather than failing later for an unrelated reason.
        ASSERT_TRUE(bringToFront(window));
        window.setFocus(Control::txtCallsign);
        // Placing the cursor already produced lost and got calls, and these must not be counted
        // against any test.
        rec->calls.clear();
    }
    // Gives null when the control's widget is not a line edit.
    QLineEdit* box(Control c) { return qobject_cast<QLineEdit*>(window.widget(c)); }

    QtMainWindow window;
    RecordingHandlers* rec = nullptr;
};

// The same table the fake window of the core's tests is held to.
class WindowFocusOrder : public WindowEvents, public testing::WithParamInterface<FocusCase> {};

// Each table case places the cursor at its start, then presses Tab, or Shift+Tab when going
// backwards; the script performs the case's steps as the handlers hear them. The window must
// report the case's final control, and Qt's focus widget must agree.
TEST_P(WindowFocusOrder, TheKeyRunsTheStepsOfTheTableAndQtsCursorEndsWhereTheCoresDid) {
    const FocusCase& c = GetParam();
    window.setFocus(c.start);
    rec->calls.clear();
    FocusScript script(c, window);
    // The lambdas capture the script by reference, so it must outlive the key press below; both
    // are locals of this test body.
    rec->onLostFocus = [&](Control b) { script.step("lost " + std::string(controlName(b))); };
    rec->onGotFocus = [&](Control b) { script.step("got " + std::string(controlName(b))); };

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                    c.backwards ? Qt::ShiftModifier : Qt::NoModifier);

    EXPECT_EQ(script.steps, c.steps);
    // only keeps the recorded calls of the named kinds, so this compares every focus call the core
    // heard with the table.
    EXPECT_EQ(rec->only({"got", "lost"}), c.steps);  // nothing reached the core unscripted
    EXPECT_EQ(window.focused(), c.end);
    EXPECT_EQ(QApplication::focusWidget(), window.widget(c.end));
}

// Each case's own name becomes the test name, so every name in the table must be unique and usable
// as a gtest name.
INSTANTIATE_TEST_SUITE_P(Moves, WindowFocusOrder, testing::ValuesIn(focusCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A question box opens inside the lost-focus handler, and the handler then moves the cursor twice.
// Closing the box and reactivating the window must not add any focus calls of their own.
TEST_F(WindowEvents, AMessageBoxClosingInsideAStepIsNotAMove) {
    MessageBoxAnswerer answers;
    answers.expect("Dupe", QMessageBox::Yes);
    rec->onLostFocus = [&](Control b) {
        // Without this guard, the handler's own moves, which lose txtChapter and txtName, would
        // re-enter it.
        if (b != Control::txtCallsign) return;
        QMessageBox::question(&window, QString(), QStringLiteral("K1ABC is a Dupe"));
        window.moveFocus(Control::txtChapter, Move::Through);
        window.moveFocus(Control::txtName, Move::Through);
    };
    QTest::keyClick(box(Control::txtCallsign), Qt::Key_Tab);
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ(rec->only({"got", "lost"}),
              (Calls{"lost txtCallsign", "got txtChapter", "lost txtChapter", "got txtName",
                     "lost txtName", "got txtYears"}));
    // The window becomes active again once the box has gone, as a window manager makes it
    // (Xvfb has none, so the test does it): that is no move either.
    ASSERT_TRUE(bringToFront(window));
    // QTRY_COMPARE runs the event loop until the comparison holds or it times out, because
    // reactivation arrives through queued events.
    QTRY_COMPARE(QApplication::focusWidget(), window.widget(Control::txtYears));
    EXPECT_EQ(rec->only({"got", "lost"}).back(), "got txtYears");
    // The three got calls are txtChapter, txtName and txtYears, so reactivation contributed none.
    EXPECT_EQ(rec->only({"got"}).size(), 3u);
}

// When the core moves the cursor, it hears the same lost-then-got pair a Tab would give. Moving to
// the control that already has the cursor produces no calls at all.
TEST_F(WindowEvents, FocusMovedByTheCoreIsReportedAsATabWouldBe) {
    window.setFocus(Control::txtChapter);
    EXPECT_EQ(rec->calls, (Calls{"lost txtCallsign", "got txtChapter"}));
    EXPECT_EQ(QApplication::focusWidget(), window.widget(Control::txtChapter));

    rec->calls.clear();
    window.setFocus(Control::txtChapter);  // already there: nothing happens
    EXPECT_TRUE(rec->calls.empty());
}

// A key click is a press and a release. The window hears the key code first, then the box hears
// the character: 'a' is 97 and its key is 65. Insert has no character, so it gets no press call. A
// key sent to the window itself gets no box keyup. For Shift+F1, Shift goes down first (16) and is
// released last, and both keydowns carry the shift flag.
TEST_F(WindowEvents, WindowSeesEachKeyOnceBeforeTheBox) {
    QTest::keyClick(box(Control::txtName), Qt::Key_A);
    QTest::keyClick(box(Control::txtName), Qt::Key_Insert);
    QTest::keyClick(&window, Qt::Key_Insert);  // straight to the window, no box involved
    QTest::keyClick(box(Control::txtName), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(rec->calls, (Calls{"keydown 65", "press txtName 97", "formkeyup 65", "keyup txtName 65",
                                 "keydown 45", "formkeyup 45", "keyup txtName 45",
                                 "keydown 45", "formkeyup 45",
                                 "keydown 16 shift 1", "keydown 112 shift 1", "formkeyup 112",
                                 "keyup txtName 112", "formkeyup 16", "keyup txtName 16"}));
}

// The posted key is only queued, so nothing is heard synchronously. It is delivered to whichever
// box holds the cursor when it arrives, which is txtComment, not the box focused at posting time.
TEST_F(WindowEvents, PostedKeyArrivesAfterTheHandlerAtTheBoxWithTheCursor) {
    window.postKey(45);
    window.setFocus(Control::txtComment);
    EXPECT_EQ(rec->only({"keydown"}), Calls{});
    QTRY_COMPARE(rec->only({"keydown", "keyup"}), (Calls{"keydown 45", "keyup txtComment 45"}));
}

TEST_F(WindowEvents, AutoRepeatedReleasesAreNotKeyUps) {
    // The last constructor argument marks the event as auto-repeated.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(box(Control::txtCallsign), &repeatRelease);
    EXPECT_TRUE(rec->only({"formkeyup", "keyup"}).empty());
}

// The handler's return value replaces the typed character, and 0 drops it. So "w0\"ab" becomes W,
// Ø, nothing, A, B, which gives "WØAB".
TEST_F(WindowEvents, TypedCharactersPassThroughTheKeyPressHandler) {
    rec->onKeyPress = [](Control, int code) {
        if (code == '0') return 0xD8;  // slashed zero
        if (code == '"') return 0;
        return code >= 'a' && code <= 'z' ? code - 32 : code;
    };
    QTest::keyClicks(box(Control::txtCallsign), "w0\"ab");
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("W\u00D8AB"));

    // Return still reaches the handler as 13, but a line edit inserts nothing for it, so the text
    // stays the same.
    QTest::keyClick(box(Control::txtCallsign), Qt::Key_Return);
    EXPECT_EQ(box(Control::txtCallsign)->text(), QStringLiteral("W\u00D8AB"));
    EXPECT_EQ(rec->only({"press"}).back(), "press txtCallsign 13");
}

TEST_F(WindowEvents, CharactersReachTheHandlerAsWindows1252Codes) {
    struct Case {
        QString typed;
        Calls presses;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("\u00E9"), {"press txtName 233"}, QStringLiteral("\u00E9")},
        {QStringLiteral("\u20AC"), {"press txtName 128"}, QStringLiteral("\u20AC")},
        {QStringLiteral("\u0141"), {}, QString()},  // no such character in Windows-1252
    };
    // Each case carries its character only in the event text, with Key_unknown. Windows-1252 maps
    // é to 233 and € to 128. Ł has no code there, so the handler never hears it and the box stays
    // empty.
    for (const Case& c : cases) {
        // Clearing the box and the record keeps each case independent of the previous one.
        box(Control::txtName)->clear();
        rec->calls.clear();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.typed);
        QApplication::sendEvent(box(Control::txtName), &press);
        EXPECT_EQ(rec->only({"press"}), c.presses) << c.typed.toStdString();
        EXPECT_EQ(box(Control::txtName)->text(), c.shown) << c.typed.toStdString();
    }
}

TEST_F(WindowEvents, MenuShortcutKeysWorkInsideTheEntryBoxes) {
    struct Case {
        QKeyCombination keys;
        const char* item;
    };
    const Case cases[] = {
        {Qt::ControlModifier | Qt::Key_X, "menu mnuExplainCV"},  // a line edit's Cut otherwise
        {Qt::ControlModifier | Qt::Key_D, "menu mnuDigitalMode"},
        {Qt::ControlModifier | Qt::Key_P, "menu mnuPhoneMode"},
        {Qt::ControlModifier | Qt::Key_W, "menu mnuCWMode"},
        {Qt::ControlModifier | Qt::Key_R, "menu mnuRecount"},
        {Qt::ControlModifier | Qt::Key_F6, "menu mnuBandMode160"},
        {Qt::ControlModifier | Qt::Key_K, "menu mnuSendText"},  // a line edit's delete to end
        {QKeyCombination(Qt::Key_F11), "menu mnuHistFileAdd"},
    };
    // The text must survive every combination, showing that none of the line edit's own bindings,
    // such as cut or delete to end, ran.
    box(Control::txtComment)->setText(QStringLiteral("NCV"));
    window.setFocus(Control::txtComment);
    for (const Case& c : cases) {
        rec->calls.clear();
        QTest::keyClick(box(Control::txtComment), c.keys.key(), c.keys.keyboardModifiers());
        // Each combination must produce exactly one menu call: its own item.
        EXPECT_EQ(rec->only({"menu"}), Calls{c.item});
    }
    EXPECT_EQ(box(Control::txtComment)->text(), QStringLiteral("NCV"));
}

// The Send Text window opens ready for typing, and every key there reaches the core as one
// call: a character, Backspace, or a keying key as the main window's handlers hear it. No
// other key edits the text, which changes only as the core says.
TEST_F(WindowEvents, SendTextHandsItsKeysToTheCoreAndShowsWhatTheCoreSays) {
    // The cast relies on the window having created the Qt implementation of the Send Text window.
    auto& sendText = static_cast<qt::QtSendTextWindow&>(window.sendTextWindow());
    window.sendTextWindow().open();
    // QWindow counts a window active while its owner is: ask the application instead.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == sendText.window(); }));
    EXPECT_EQ(QApplication::focusWidget(), sendText.typingBox());
    EXPECT_EQ(sendText.window()->windowTitle(), QStringLiteral("Send Text"));
    EXPECT_FALSE(sendText.typingBox()->accessibleName().isEmpty());

    struct Case {
        const char* name;
        std::function<void(QWidget*)> press;
        Calls calls;
    };
    const Case cases[] = {
        {"letters", [](QWidget* w) { QTest::keyClicks(w, "k4"); }, {"sendtext 107", "sendtext 52"}},
        {"space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, {"sendtext 32"}},
        {"backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, {"sendtext backspace"}},
        {"F2", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F2); }, {"keydown 113", "formkeyup 113"}},
        {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, {"keydown 27", "formkeyup 27"}},
        {"PgUp", [](QWidget* w) { QTest::keyClick(w, Qt::Key_PageUp); }, {"keydown 33", "formkeyup 33"}},
        {"slashed zero", [](QWidget* w) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00D8"));
             QApplication::sendEvent(w, &press);
         }, {"sendtext 216"}},
        {"no Windows-1252 form", [](QWidget* w) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u0141"));
             QApplication::sendEvent(w, &press);
         }, {}},
        // Insert logs a contact in the main window and F12 marks a bonus: neither is keying.
        {"Insert", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Insert); }, {}},
        {"F12", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F12); }, {}},
        {"editing keys", [](QWidget* w) {
             QTest::keyClick(w, Qt::Key_Return);
             QTest::keyClick(w, Qt::Key_Delete);
             QTest::keyClick(w, Qt::Key_Left);
             QTest::keyClick(w, Qt::Key_Z, Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
         }, {}},
        {"paste", [](QWidget* w) {
             // The pasted text is sent character by character, and the line break is not passed
             // on, so "tu\n73" yields 116, 117, 55 and 51.
             QApplication::clipboard()->setText(QStringLiteral("tu\n73"));
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         }, {"sendtext 116", "sendtext 117", "sendtext 55", "sendtext 51"}},
    };
    // The recorder never calls back into the window, so after each case the box must still show
    // exactly this seed text.
    sendText.append("CQ ");
    for (const Case& c : cases) {
        rec->calls.clear();
        c.press(sendText.typingBox());
        EXPECT_EQ(rec->calls, c.calls) << c.name;
        EXPECT_EQ(sendText.typingBox()->toPlainText(), QStringLiteral("CQ ")) << c.name;
    }

    // append takes Windows-1252 bytes, so 0xD8 shows as Ø. eraseLast(2) then removes "4Ø". A count
    // of 0 changes nothing, and a count past the text's length, such as 99 against 4 characters,
    // empties it.
    sendText.append("K4\xD8");
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QStringLiteral("CQ K4\u00D8"));
    sendText.eraseLast(2);
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QStringLiteral("CQ K"));
    sendText.eraseLast(0);
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QStringLiteral("CQ K"));
    sendText.eraseLast(99);
    EXPECT_EQ(sendText.typingBox()->toPlainText(), QString());
    sendText.showStatus("No keying port open: choose SetPort to send CW.");
    EXPECT_EQ(sendText.statusLine()->currentMessage(),
              QStringLiteral("No keying port open: choose SetPort to send CW."));
}

// Every listed item must report itself disabled, and triggering it must reach no handler. mnuClear
// then shows that an enabled item does reach the core.
TEST_F(WindowEvents, MenuItemsThatAreNeverAvailableDoNothing) {
    for (Menu m : {Menu::ConvertN1MM, Menu::mnuHistoryOverride, Menu::cmmPort3, Menu::mnuSignOff,
                   Menu::mnuSndF11, Menu::mnuSndF12, Menu::mnuToPrinter, Menu::mnuTimers}) {
        EXPECT_FALSE(window.isMenuEnabled(m)) << menuName(m);
        window.action(m)->trigger();
    }
    EXPECT_TRUE(rec->only({"menu"}).empty());
    window.action(Menu::mnuClear)->trigger();
    EXPECT_EQ(rec->only({"menu"}), Calls{"menu mnuClear"});
}

// A 5 ms Timer3 must tick into the core at least once, with the tick naming the timer; switching
// it off must report it stopped.
TEST_F(WindowEvents, TimersTickIntoTheCoreUntilStopped) {
    window.setTimer(TimerId::Timer3, true, 5);
    EXPECT_TRUE(window.isTimerRunning(TimerId::Timer3));
    QTRY_VERIFY(!rec->only({"tick"}).empty());
    EXPECT_EQ(rec->only({"tick"}).front(), "tick Timer3");
    window.setTimer(TimerId::Timer3, false, 5);
    EXPECT_FALSE(window.isTimerRunning(TimerId::Timer3));
}

TEST_F(WindowEvents, TabOrderFollowsTheCoreAndSkipsTheBoxesLeftOut) {
    // The core's order is followed by cboBand and cboMode. So from txtDate, three Tabs go to
    // txtTime, then txtCallsign, then cboBand.
    window.setTabOrder({Control::txtDate, Control::txtTime, Control::txtCallsign});
    window.setFocus(Control::txtDate);
    for (int i = 0; i < 3; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window.focused(), Control::cboBand);

    window.setTabOrder({Control::txtCallsign, Control::txtYears});
    window.setFocus(Control::txtYears);
    // Qt delivers Shift+Tab as Key_Backtab with Shift held. From txtYears it steps back to
    // txtCallsign. txtDate, being left out of the order, can still take focus by click but not by
    // Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(window.focused(), Control::txtCallsign);
    EXPECT_EQ(window.widget(Control::txtDate)->focusPolicy(), Qt::ClickFocus);
}

// Text crosses as Windows-1252 bytes; multi-line boxes keep the core's CR LF line ends.
TEST(WindowText, CrossesTheBoundaryAsWindows1252) {
    QtMainWindow window;
    struct Case {
        Control c;
        std::string bytes;
        QString shown;
    };
    const Case cases[] = {
        {Control::txtCallsign, "W\xD8" "ABC", QStringLiteral("W\u00D8ABC")},
        {Control::txtRecentLog, "line 1\r\nK\xD8X\r\n", QStringLiteral("line 1\nK\u00D8X\n")},
        {Control::Label12, " N0CALL - - 2026", QStringLiteral(" N0CALL - - 2026")},
        {Control::cboMode, "DIG", QStringLiteral("DIG")},
    };
    for (const Case& c : cases) {
        // The core's bytes must come back unchanged. For txtRecentLog, this means CR LF is
        // restored even though the widget shows only line feeds.
        window.setText(c.c, c.bytes);
        EXPECT_EQ(window.text(c.c), c.bytes) << controlName(c.c);
        QWidget* w = window.widget(c.c);
        // Reads the shown text by widget type; anything that is not a multi-line box, combo box or
        // label is read as a line edit.
        QString shown = qobject_cast<QPlainTextEdit*>(w)  ? qobject_cast<QPlainTextEdit*>(w)->toPlainText()
                        : qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentText()
                        : qobject_cast<QLabel*>(w)    ? qobject_cast<QLabel*>(w)->text()
                                                      : qobject_cast<QLineEdit*>(w)->text();
        EXPECT_EQ(shown, c.shown) << controlName(c.c);
    }
    // Setting cboMode's text to "DIG" also switches the window's mode to Digital.
    EXPECT_EQ(window.mode(), Mode::Digital);
}

// Every control's widget must be findable by its object name and be the same object widget()
// returns, and every input widget must carry an accessible name. Every menu index below kMenuCount
// must likewise resolve to its own action.
TEST(WindowDesign, EveryControlAndMenuItemIsFoundByItsName) {
    QtMainWindow window;
    for (Control c : qt::kAllControls) {
        QWidget* w = window.findChild<QWidget*>(qName(controlName(c)));
        ASSERT_NE(w, nullptr) << controlName(c);
        EXPECT_EQ(w, window.widget(c));
        const bool takesInput = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                                qobject_cast<QListWidget*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (takesInput) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << controlName(c);
        }
    }
    for (int i = 0; i < qt::kMenuCount; ++i) {
        const auto m = static_cast<Menu>(i);
        EXPECT_EQ(window.findChild<QAction*>(qName(menuName(m))), window.action(m)) << menuName(m);
    }
    EXPECT_EQ(window.widget(Control::txtCallsign)->accessibleName(), QStringLiteral("CallSign"));
    EXPECT_EQ(window.widget(Control::txtTotScore)->accessibleName(), QStringLiteral("Total Score"));
}

// The hidden list is the same eight controls the fake window hides at construction. Every other
// control starts visible, and setVisible must work in both directions.
TEST(WindowDesign, HiddenAtDesignAreTheSharedPlacesNotInUse) {
    QtMainWindow window;
    const std::vector<Control> hidden = {Control::frmCounters,    Control::txtPrevCon,
                                         Control::txtNewChap,     Control::txtbonusclaim,
                                         Control::lstDigChapsWrk, Control::labDigitalChapsWrked,
                                         Control::lblDigChapWrk,  Control::txtDigChapTot};
    for (Control c : qt::kAllControls) {
        const bool expectShown = std::find(hidden.begin(), hidden.end(), c) == hidden.end();
        EXPECT_EQ(window.isVisible(c), expectShown) << controlName(c);
    }
    window.setVisible(Control::frmCounters, true);
    window.setVisible(Control::txtRecentLog, false);
    EXPECT_TRUE(window.isVisible(Control::frmCounters));
    EXPECT_FALSE(window.isVisible(Control::txtRecentLog));
}

}  // namespace
}  // namespace keybook::test
