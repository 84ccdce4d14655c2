#pragma once
// An entry box whose pasted and dropped text takes the way typed text takes: each character
// through the core's key-press rules (upper case, the slashed zero, no double quote) and the
// Windows-1252 check, and then the box's key-release rules, as after typing. Paste reaches a
// line edit by Ctrl+V and Shift+Insert, the context menu, a middle click (the X11 selection)
// and a drop; this box turns each of them into one filtered insert.

#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace keybook::qt {

class EntryLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using Filter = std::function<QString(const QString&)>;
    using AfterPaste = std::function<void()>;

    // Without a filter the box takes pasted text as it is.
    void setPasteRules(Filter filter, AfterPaste afterPaste);
    // The box's whole text replaced by `text`, taken the way a paste is.
    void replaceAsTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void pasteFrom(QClipboard::Mode mode);
    QString filtered(const QString& text) const;

    Filter filter_;
    AfterPaste afterPaste_;
};

}  // namespace keybook::qt
