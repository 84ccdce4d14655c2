#pragma once
// Keyboard events as the handlers receive them: Windows virtual-key codes and shift masks
// for the window-level key handlers, and Windows-1252 character codes for the key-press
// handlers, which may replace or discard each typed character.

#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;

namespace keybook::qt {

// The Windows virtual-key code of a key (0 for keys the handlers never look at).
int virtualKey(const QKeyEvent& event);
// 1 Shift, 2 Ctrl, 4 Alt, added together.
int shiftMask(const QKeyEvent& event);
// The Qt key for a virtual-key code (Qt::Key_unknown for codes virtualKey never gives).
int qtKey(int virtualKeyCode);
bool isEnterKey(const QKeyEvent& event);

// Runs each character of a text through a key-press handler, as if typed: what the box
// receives. Characters Windows-1252 cannot hold are dropped with a beep, control codes
// (line ends of a pasted line) silently.
QString filterText(const QString& text, const std::function<int(int)>& keyPress,
                   const std::function<void()>& beep);

// Runs each typed character through a key-press handler (code in, code or 0 out). Returns
// the text the box should receive, or nothing when the typed text is no character at all
// (Backspace, arrows, Tab: the box handles those itself). A character Windows-1252 cannot
// hold is dropped with a beep before the handler sees it.
std::optional<QString> filterTypedText(const QKeyEvent& event,
                                       const std::function<int(int)>& keyPress,
                                       const std::function<void()>& beep);

}  // namespace keybook::qt
