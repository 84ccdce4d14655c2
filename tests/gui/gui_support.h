#pragma once
// Helpers for the GUI tests: a recorder in place of the Keybook's handlers, scripted answers
// for real message boxes, and bringing a window to the front so it receives focus events.

#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/window_handlers.h"

#include <QTest>
#include <gtest/gtest.h>

// QTest's QTRY_* macros report a failure only under QTest's own runner: under GoogleTest a
// wait that runs out returns from the test quietly, and the test passes. These wait the
// same way (the event loop runs) and fail the test, naming what was awaited.
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, timeout)) << "waited for " #expr
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                        \
    do {                                                                          \
        if (!QTest::qWaitFor([&] { return (expr) == (expected); }, timeout)) {    \
            ASSERT_EQ(expr, expected) << "waited " << (timeout) << " ms for " #expr; \
        }                                                                         \
    } while (false)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 5000)

namespace keybook::qt {
class QtMainWindow;
}

namespace keybook::test {

// Records every handler call as one line of text, e.g. "lost txtCallsign", "press txtName 97",
// "keydown 45", "menu mnuRecount", "tick Timer3", "sendtext 75", "sendtext backspace".
class RecordingHandlers : public qt::WindowHandlers {
public:
    std::vector<std::string> calls;
    std::function<int(Control, int)> onKeyPress = [](Control, int code) { return code; };
    std::function<void(Control)> onLostFocus = [](Control) {};
    std::function<void(Control)> onGotFocus = [](Control) {};

    // Only the calls that start with the given word ("got", "lost", "press", ...).
    std::vector<std::string> only(std::initializer_list<std::string> words) const;

    void gotFocus(Control c) override;
    void lostFocus(Control c) override;
    int keyPress(Control c, int code) override;
    void keyUp(Control c, int code) override;
    void Form_KeyDown(int code, int shift) override;
    void Form_KeyUp(int code, int shift) override;
    void menuClicked(Menu m) override;
    void timerTick(TimerId t) override;
    void sendTextTyped(int code) override;
    void sendTextBackspace() override;
};

// Answers the real message boxes as they open. Each expected box names a part of its text
// and the button to press; a box nobody expected is recorded as unexpected and dismissed,
// so the test fails instead of hanging.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer();
    void expect(std::string textPart, QMessageBox::StandardButton button = QMessageBox::Ok);
    // Answers the box with the Enter key, so its default button decides.
    void expectEnter(std::string textPart) { expect(std::move(textPart), QMessageBox::NoButton); }
    // Also press OK on notices nobody scripted (their texts are still recorded in shown).
    void acceptUnscriptedNotices() { acceptNotices_ = true; }

    // Also read each box's title as the window system shows it (windowSystemTitle).
    bool readWindowSystemTitles = false;

    std::vector<std::string> shown;       // every box's text, in order (UTF-8)
    std::vector<std::string> windowSystemTitles;
    std::vector<std::string> unexpected;  // boxes that met no expectation
    bool allAnswered() const { return script_.empty(); }

private:
    void poll();
    struct Answer {
        std::string textPart;
        QMessageBox::StandardButton button;
    };
    std::deque<Answer> script_;
    bool acceptNotices_ = false;
    QTimer timer_;
};

// Shows the window, raises it and waits until the window system made it the active one.
bool bringToFront(QWidget& window);

// The operator's keys, into whichever box of `window` has the cursor. Once a message box has
// gone, the window manager makes the main window active again; Xvfb has none, so this does
// what it would.
QWidget* operatorKeyboard(QWidget& window);
void typeKeys(QWidget& window, const char* text);
void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int times = 1);
// Alt and the menu's letter, Down until the item with that caption is chosen, then Return;
// `beforeReturn` runs just before, e.g. to answer the form the item opens. False when the
// menu did not open, holds no such item that can be chosen, or did not close.
bool pickFromMenu(QWidget& window, Qt::Key letter, const char* item,
                  const std::function<void()>& beforeReturn = {});

// What the window shows live (score, chapters, contacts, the chapters-worked files) equals
// what Recount (Ctrl+R) rebuilds from the log in `folder`.
void expectLiveEqualsRecount(qt::QtMainWindow& window, MessageBoxAnswerer& answers,
                             const std::string& folder);

// The title the window system shows for a window (its _NET_WM_NAME, read with xprop);
// nothing without an X display or xprop.
std::optional<std::string> windowSystemTitle(const QWidget& window);

class TempFolder;
// A folder a registered operator starts in: the supplied chapter table, the registration,
// the start message switched off.
void seedRegisteredFolder(const TempFolder& folder);
// One log line, as Insert writes it (reports 59, a fixed date and time).
std::string logLine(const char* call, const char* chapter, const char* name, const char* band,
                    const char* mode, const char* comment = "");

}  // namespace keybook::test
