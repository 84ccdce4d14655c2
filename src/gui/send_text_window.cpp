#include "gui/send_text_window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <climits>

#include "platform/keys.h"
#include "gui/key_input.h"
#include "gui/qt_text.h"

namespace keybook::qt {
namespace {

bool isKeyingKey(int vk) {
    return vk == key::kEscape || vk == key::kPageUp || vk == key::kPageDown ||
           (vk >= key::kF1 && vk <= key::kF10);
}

// Read-only to Qt, so no editing path of its own (undo, cut, a context menu, a drop) can
// change the text behind the core's back; every key is turned into a call on the core.
class TypingBox : public QPlainTextEdit {
public:
    TypingBox(QWidget* parent, const QtSendTextWindow::Handlers& handlers)
        : QPlainTextEdit(parent), handlers_(handlers) {
        setReadOnly(true);
        // A visible cursor at the end, where the next character lands; text can be selected
        // and copied.
        setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        setFocusPolicy(Qt::StrongFocus);
        setUndoRedoEnabled(false);
        setContextMenuPolicy(Qt::NoContextMenu);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        const int vk = virtualKey(*event);
        if (isKeyingKey(vk)) {
            handlers_.keyingKey(vk, shiftMask(*event), true);
        } else if (event->key() == Qt::Key_Backspace) {
            handlers_.backspace();
        } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
            QPlainTextEdit::keyPressEvent(event);
        } else if (event->matches(QKeySequence::Paste)) {
            // Pasted text is keyed as if typed, character by character.
            type(QApplication::clipboard()->text());
        } else {
            // Other keys (arrows, Delete, Enter) change nothing: the text is what went on the
            // air, not for editing.
            filterTypedText(*event, [this](int code) { return typed(code); }, [] { QApplication::beep(); });
        }
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        event->accept();
        const int vk = virtualKey(*event);
        if (isKeyingKey(vk) && !event->isAutoRepeat()) handlers_.keyingKey(vk, shiftMask(*event), false);
    }

private:
    int typed(int code) {
        handlers_.typed(code);
        return 0;  // the core puts into the box what it keys
    }
    void type(const QString& text) {
        filterText(text, [this](int code) { return typed(code); }, [] { QApplication::beep(); });
    }

    const QtSendTextWindow::Handlers& handlers_;
};

}  // namespace

QtSendTextWindow::QtSendTextWindow(QWidget& owner, Handlers handlers)
    : owner_(owner), handlers_(std::move(handlers)) {}

QtSendTextWindow::~QtSendTextWindow() { delete window_.data(); }

void QtSendTextWindow::build() {
    window_ = new QWidget(&owner_, Qt::Window);
    window_->setObjectName(QStringLiteral("sendText"));
    window_->setWindowTitle(QStringLiteral("Send Text"));
    auto* hint = new QLabel(
        QStringLiteral("Each character is keyed as you type it. Escape stops after the character "
                       "on the air; Backspace takes back a character not yet keyed."),
        window_);
    hint->setWordWrap(true);
    box_ = new TypingBox(window_, handlers_);
    box_->setObjectName(QStringLiteral("sendTextBox"));
    box_->setAccessibleName(QStringLiteral("Text to send"));
    hint->setBuddy(box_);
    status_ = new QStatusBar(window_);
    status_->setObjectName(QStringLiteral("sendTextStatus"));
    status_->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(window_);
    layout->addWidget(hint);
    layout->addWidget(box_);
    layout->addWidget(status_);
    window_->resize(560, 200);
}

void QtSendTextWindow::open() {
    if (!window_) build();
    window_->show();
    window_->raise();
    window_->activateWindow();
    box_->setFocus(Qt::OtherFocusReason);
}

// Before the window is first opened nothing has been typed, so there is nothing to show.
void QtSendTextWindow::append(std::string_view text) {
    if (!window_) return;
    QTextCursor end(box_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(fromCp1252(text));
    box_->setTextCursor(end);
    box_->ensureCursorVisible();
}

void QtSendTextWindow::eraseLast(std::size_t count) {
    if (!window_ || count == 0) return;
    QTextCursor end(box_->document());
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                     static_cast<int>(std::min<std::size_t>(count, INT_MAX)));
    end.removeSelectedText();
    box_->setTextCursor(end);
}

void QtSendTextWindow::showStatus(std::string_view text) {
    if (!window_) return;
    constexpr int kShownMs = 5000;
    status_->showMessage(fromCp1252(text), kShownMs);
}

void QtSendTextWindow::beep() { QApplication::beep(); }

}  // namespace keybook::qt
