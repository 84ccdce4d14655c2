/*
 * Translates Qt key events into the Windows virtual-key codes and modifier bits the handlers
 * expect, and filters typed text: each printable character goes to the key-press handler as a
 * CP1252 byte, and the byte it returns is what gets inserted.
 */
#include "platform/qt/key_input.h"

#include <QKeyEvent>

#include "logbook/cp1252.h"

namespace keybook::qt {

int virtualKey(const QKeyEvent& event) {
    const int key = event.key();
    // F1 to F24 follow on from 112, so F10 gives 121, the same as key::kF10.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;  // Qt and Windows both use the ASCII code of the digit or capital letter
    switch (key) {
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        case Qt::Key_Return:
        case Qt::Key_Enter: return 13;
        case Qt::Key_Shift: return 16;
        case Qt::Key_Control: return 17;
        case Qt::Key_Alt: return 18;
        case Qt::Key_Pause: return 19;
        case Qt::Key_Escape: return 27;
        case Qt::Key_Space: return 32;
        case Qt::Key_PageUp: return 33;
        case Qt::Key_PageDown: return 34;
        case Qt::Key_End: return 35;
        case Qt::Key_Home: return 36;
        case Qt::Key_Left: return 37;
        case Qt::Key_Up: return 38;
        case Qt::Key_Right: return 39;
        case Qt::Key_Down: return 40;
        case Qt::Key_Insert: return 45;
        case Qt::Key_Delete: return 46;
        default: return 0;
    }
}

int shiftMask(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    // Shift is 1, Ctrl 2 and Alt 4, so Shift with Ctrl gives 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool isEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

std::optional<QString> filterTypedText(const QKeyEvent& event,
                                       const std::function<int(int)>& keyPress,
                                       const std::function<void()>& beep) {
    const QString typed = event.text();
    // Text typed with Ctrl or Alt held yields no text at all.
    if (typed.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    QString received;
    bool anyCharacter = false;
    for (char32_t cp : typed.toUcs4()) {
        if (cp < 0x20 || cp == 0x7F) continue;  // control codes are editing keys, not text
        anyCharacter = true;
        const std::optional<unsigned char> byte = unicodeToCp1252(cp);
        // A character with no CP1252 byte beeps and is dropped.
        if (!byte) {
            beep();
            continue;
        }
        const int code = keyPress(*byte);
        // A code of 0 or less, or one above a byte, drops the character; any other is turned back
        // from CP1252 and inserted, so the handler may replace what was typed.
        if (code <= 0 || code > 0xFF) continue;
        const char32_t replaced = cp1252ToUnicode(static_cast<unsigned char>(code));
        received += QString::fromUcs4(&replaced, 1);
    }
    // An empty string with anyCharacter set means every printable character was refused, which
    // differs from a key that typed nothing printable.
    if (!anyCharacter) return std::nullopt;
    return received;
}

}  // namespace keybook::qt
