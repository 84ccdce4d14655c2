#pragma once
// The Send Text window on Qt: a typing box whose keystrokes all go to the core, which says
// what the box shows, so nothing is edited there that the keyer does not know of. The keying
// keys (F1-F10, Escape, PgUp, PgDn) reach the main window's handlers as if pressed there.
// The window is built when it is first opened: until then no extra top-level widget exists
// for Qt to weigh when it hands the keyboard back after a message box closes.

#include <QPointer>
#include <QWidget>
#include <functional>

#include "platform/send_text_window.h"

class QPlainTextEdit;
class QStatusBar;

namespace keybook::qt {

class QtSendTextWindow : public SendTextWindow {
public:
    struct Handlers {
        std::function<void(int charCode)> typed;  // Windows-1252
        std::function<void()> backspace;
        // A keying key as a virtual-key code and shift mask, pressed (down) or released.
        std::function<void(int keyCode, int shift, bool down)> keyingKey;
    };
    // Once built, a window of its own that closes with `owner`.
    QtSendTextWindow(QWidget& owner, Handlers handlers);
    // Takes the window with it: its box calls the handlers kept here.
    ~QtSendTextWindow() override;

    // Nothing until first opened.
    QWidget* window() const { return window_.data(); }
    QPlainTextEdit* typingBox() const { return box_; }
    QStatusBar* statusLine() const { return status_; }

    // SendTextWindow
    void open() override;
    void append(std::string_view text) override;
    void eraseLast(std::size_t count) override;
    void showStatus(std::string_view text) override;
    void beep() override;

private:
    void build();

    QWidget& owner_;
    Handlers handlers_;
    QPointer<QWidget> window_;
    QPlainTextEdit* box_ = nullptr;
    QStatusBar* status_ = nullptr;
};

}  // namespace keybook::qt
