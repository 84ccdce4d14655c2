/*
 * Test helpers for a Qt window. They record window-handler calls as text lines and answer real
 * message boxes from a script. They also send keys into whichever widget has focus, pick menu
 * items from the keyboard, read a window's title back from X, and seed a data folder. Answers live
 * in a queue that only advances from its front, so a test calls expect before the action that
 * opens the box. Boxes are answered only while the event loop runs, such as during QTest waits or
 * a modal box's own loop.
 */
#include "gui_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QTest>

#include "app/keybook.h"
#include "support/harness.h"
#include "gui/qt_main_window.h"

namespace keybook::test {

// The result keeps the order of calls. A word matches only as a whole first word, because it is
// checked with a trailing space: "got" matches "got txtName" but not "gotten x". A word listed
// twice yields each matching call twice.
std::vector<std::string> RecordingHandlers::only(std::initializer_list<std::string> words) const {
    std::vector<std::string> out;
    for (const std::string& call : calls)
        for (const std::string& word : words)
            if (call.rfind(word + " ", 0) == 0) out.push_back(call);
    return out;
}

void RecordingHandlers::gotFocus(Control c) {
    calls.push_back("got " + std::string(controlName(c)));
    // The call is recorded before the hook runs, so anything the hook triggers is listed after it.
    onGotFocus(c);
}

void RecordingHandlers::lostFocus(Control c) {
    calls.push_back("lost " + std::string(controlName(c)));
    onLostFocus(c);
}

int RecordingHandlers::keyPress(Control c, int code) {
    calls.push_back("press " + std::string(controlName(c)) + " " + std::to_string(code));
    // The hook's value is returned to the window; the default hook passes the key code through
    // unchanged.
    return onKeyPress(c, code);
}

void RecordingHandlers::keyUp(Control c, int code) {
    calls.push_back("keyup " + std::string(controlName(c)) + " " + std::to_string(code));
}

void RecordingHandlers::Form_KeyDown(int code, int shift) {
    // Shift is appended only when nonzero: Form_KeyDown(45, 1) records "keydown 45 shift 1", and
    // Form_KeyDown(45, 0) records "keydown 45".
    calls.push_back("keydown " + std::to_string(code) + (shift ? " shift " + std::to_string(shift) : ""));
}

void RecordingHandlers::Form_KeyUp(int code, int) {
    calls.push_back("formkeyup " + std::to_string(code));
}

void RecordingHandlers::menuClicked(Menu m) { calls.push_back("menu " + std::string(menuName(m))); }

void RecordingHandlers::timerTick(TimerId t) {
    // Timer ids count from zero and names count from one, so the id with value 2 is recorded as
    // "tick Timer3".
    calls.push_back("tick Timer" + std::to_string(static_cast<int>(t) + 1));
}

void RecordingHandlers::sendTextTyped(int code) { calls.push_back("sendtext " + std::to_string(code)); }

void RecordingHandlers::sendTextBackspace() { calls.push_back("sendtext backspace"); }

MessageBoxAnswerer::MessageBoxAnswerer() {
    connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    // Polls every 10 ms from construction on; nothing is answered unless the event loop gets to
    // run.
    timer_.start(10);
}

void MessageBoxAnswerer::expect(std::string textPart, QMessageBox::StandardButton button) {
    script_.push_back({std::move(textPart), button});
}

void MessageBoxAnswerer::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // The "answered" property stops a box that is still visible on the next tick from being
    // answered or recorded twice.
    if (!box || !box->isVisible() || box->property("answered").toBool()) return;
    box->setProperty("answered", true);
    const std::string text = box->text().toStdString();
    shown.push_back(text);
    if (readWindowSystemTitles) windowSystemTitles.push_back(windowSystemTitle(*box).value_or("?"));
    QAbstractButton* button = nullptr;
    // Only the front expectation is tried, by substring. A box that does not match it is not
    // answered from the script, and the expectation stays queued for a later box.
    if (!script_.empty() && text.find(script_.front().textPart) != std::string::npos) {
        const QMessageBox::StandardButton scripted = script_.front().button;
        script_.pop_front();
        // NoButton stands for the Enter key, so the box's default button decides; nothing is
        // clicked afterwards.
        if (scripted == QMessageBox::NoButton) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        button = box->button(scripted);
    } else if (acceptNotices_ && box->standardButtons() == QMessageBox::Ok) {
        button = box->button(QMessageBox::Ok);
    } else {
        unexpected.push_back(text);
    }
    // Used when the box has no scripted button, or when the box did not match: the escape button
    // dismisses it, and otherwise its first button does.
    if (!button) button = box->escapeButton() ? box->escapeButton() : box->buttons().front();
    button->click();
}

bool bringToFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

std::optional<std::string> windowSystemTitle(const QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("-notype"), QStringLiteral("_NET_WM_NAME")});
    // Gives up after 5 s, or when xprop fails, returning no title.
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) return std::nullopt;
    // _NET_WM_NAME = "the title"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
    // For the output _NET_WM_NAME = "Keybook", the outermost quotes enclose Keybook. Quotes inside
    // a title survive because the last quote is the one used.
    const qsizetype first = out.indexOf(QLatin1Char('"')), last = out.lastIndexOf(QLatin1Char('"'));
    if (first < 0 || last <= first) return std::nullopt;
    return out.mid(first + 1, last - first - 1).toStdString();
}

QWidget* operatorKeyboard(QWidget& window) {
    // Waits up to 300 ms for some widget to hold focus, and only then raises the window. The
    // result can still be null.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 300))
        bringToFront(window);
    return QApplication::focusWidget();
}

void typeKeys(QWidget& window, const char* text) { QTest::keyClicks(operatorKeyboard(window), text); }

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers, int times) {
    for (int i = 0; i < times; ++i) QTest::keyClick(operatorKeyboard(window), key, modifiers);
}

bool pickFromMenu(QWidget& window, Qt::Key letter, const char* item, const std::function<void()>& beforeReturn) {
    QWidget* keyboard = operatorKeyboard(window);
    // Holding Alt around the letter opens the menu by its mnemonic.
    QTest::keyPress(keyboard, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(keyboard, letter, Qt::AltModifier);
    QTest::keyRelease(keyboard, Qt::Key_Alt);
    QMenu* menu = nullptr;
    if (!QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; },
                         2000))
        return false;
    const QString wanted = QString::fromUtf8(item);
    // Opened from the keyboard, the menu may show its first item chosen already.
    for (int presses = 0; !(menu->activeAction() && menu->activeAction()->text() == wanted); ++presses) {
        if (presses == 20) {
            menu->close();
            return false;
        }
        QTest::keyClick(menu, Qt::Key_Down);
    }
    if (beforeReturn) beforeReturn();
    QTest::keyClick(menu, Qt::Key_Return);
    // True only if the popup has closed within 2 s.
    return QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 2000);
}

namespace {

std::string fileText(const std::string& folder, const char* name) {
    std::ifstream in(std::filesystem::path(folder) / name, std::ios::binary);
    // A missing file reads as an empty string, so a file that is absent both before and after the
    // recount compares equal.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void expectLiveEqualsRecount(qt::QtMainWindow& window, MessageBoxAnswerer& answers,
                             const std::string& folder) {
    // The window's handlers must be KeybookHandlers for this cast to hold.
    Keybook& keybook = static_cast<qt::KeybookHandlers*>(window.handlers())->keybook();
    const auto live = [&] {
        keybook.ShowScore(true);
        std::vector<std::string> shown;
        for (Control c : {Control::txtTotScore, Control::txtTotChap, Control::txtTOTTOT,
                          Control::txtOChptot, Control::txtDigChapTot})
            shown.push_back(window.text(c));
        for (const char* file : {"chapsworked.txt", "CWchapsworked.txt", "DIGchapswrk.txt", "BonusCall.txt"})
            shown.push_back(fileText(folder, file));
        return shown;
    };
    // The live values are taken before Recount runs, then compared with what the recount rebuilds.
    // The ASSERT ends the check early if the recount box never appeared.
    const std::vector<std::string> before = live();
    answers.expect("RECOUNT has completed");
    pressKey(window, Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(answers.allAnswered());
    EXPECT_EQ(live(), before);
}

void seedRegisteredFolder(const TempFolder& folder) {
    folder.write("CVChapters.txt", supplyChapterTable());
    folder.write("LogOnFile.txt", registrationLine());
    folder.write("NoGreeting.txt", "\"NO\"\r\n");
}

std::string logLine(const char* call, const char* chapter, const char* name, const char* band,
                    const char* mode, const char* comment) {
    // Both reports are 59, and the date and time are fixed. The line ends in CRLF, as log lines
    // do.
    return QsoRecord::fromFields({call, "59", "59", chapter, name, band, mode, "12/06/2026", "14:00", comment})
               .toLine() +
           "\r\n";
}

}  // namespace keybook::test
