/*
 * Routes every way foreign text can enter the box through one filter and one follow-up call. Paste
 * keys, a middle click, the context menu's Paste, a drop and replaceAsTyped each run their text
 * through filter_ and then call afterPaste_ once. setPasteRules installs both. Until it is called,
 * text passes unchanged and nothing runs afterwards.
 */
#include "gui/entry_line_edit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

namespace keybook::qt {

void EntryLineEdit::setPasteRules(Filter filter, AfterPaste afterPaste) {
    filter_ = std::move(filter);
    afterPaste_ = std::move(afterPaste);
}

QString EntryLineEdit::filtered(const QString& text) const { return filter_ ? filter_(text) : text; }

void EntryLineEdit::pasteFrom(QClipboard::Mode mode) {
    // A read-only box takes no paste, and afterPaste_ is not called.
    if (isReadOnly()) return;
    const QString text = filtered(QGuiApplication::clipboard()->text(mode));
    // Nothing left to paste leaves a selection as it was, rather than deleting it.
    if (text.isEmpty()) return;
    insert(text);  // replaces the selection and is cut to the box's length, as a paste is
    if (afterPaste_) afterPaste_();
}

void EntryLineEdit::replaceAsTyped(const QString& text) {
    if (isReadOnly()) return;
    // Selecting everything first makes insert replace the whole text. Here an empty filtered text
    // clears the box, unlike pasteFrom, which leaves it alone.
    selectAll();
    insert(filtered(text));
    if (afterPaste_) afterPaste_();
}

void EntryLineEdit::keyPressEvent(QKeyEvent* event) {
    // QKeySequence::Paste matches the platform's paste keys, so Ctrl+V and Shift+Insert both end
    // here instead of in the line edit's own unfiltered paste.
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the X11 selection, as the line edit itself does.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        pasteFrom(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EntryLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && !isReadOnly() &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // Clearing the selection first keeps the pasted selection from replacing text selected in
        // the box.
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EntryLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) return;
    // The line edit names the action only by its (translated) caption, followed by a tab and
    // the shortcut's text.
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    // An action is recognised by its object name or by its caption up to the tab. Any other action
    // is left as the line edit built it.
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") &&
            action->text().section(QLatin1Char('\t'), 0, 0) != paste)
            continue;
        // Drops the action's existing connections to this box, so the line edit's own paste no
        // longer runs, then connects the filtered paste instead.
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    }
    // The menu pops up without blocking and deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EntryLineEdit::dropEvent(QDropEvent* event) {
    // With no filter, or a drop that carries no text, the default handling runs and afterPaste_ is
    // not called.
    if (!filter_ || !event->mimeData()->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // An event's mime data is const, so the drop is replayed as a new event around a filtered
    // copy. Both live on the stack for the length of the default handling.
    QMimeData ruled;
    ruled.setText(filtered(event->mimeData()->text()));
    QDropEvent copy(event->position(), event->possibleActions(), &ruled, event->buttons(),
                    event->modifiers(), event->type());
    copy.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&copy);
    // The replayed event's outcome is copied back, so the drag source learns whether and how the
    // drop was taken.
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
    if (copy.isAccepted() && afterPaste_) afterPaste_();
}

}  // namespace keybook::qt
