/*
 * Translates between Qt key codes and Windows virtual-key codes, and runs typed or pasted text
 * through a key-press handler one Windows-1252 byte at a time. virtualKey covers F1 to F24,
 * digits, capital letters and the kNamedKeys table, and qtKey maps the same codes back. Where two
 * Qt keys share a code, qtKey answers the first table entry: 9 gives Key_Tab and 13 gives
 * Key_Return. filterTypedText screens out keystrokes that are not characters and hands the rest to
 * filterText.
 */
#include "gui/key_input.h"

#include <QKeyEvent>
#include <algorithm>
#include <utility>

#include "logbook/cp1252.h"

namespace keybook::qt {

namespace {

// Keys whose virtual-key code is not their ASCII code, with that code.
constexpr std::pair<int, int> kNamedKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},     {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46}};

// In Qt, Key_0 to Key_9 are 0x30 to 0x39 and Key_A to Key_Z are 0x41 to 0x5A, so these keys need
// no table.
bool isAsciiKey(int key) {
    // Qt and Windows both use the ASCII code of the digit or capital letter.
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

}  // namespace

int virtualKey(const QKeyEvent& event) {
    const int key = event.key();
    // Qt numbers its function keys consecutively and the virtual-key codes start at 112 for F1. So
    // F5 gives 116 and F24 gives 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    if (isAsciiKey(key)) return key;
    // A linear search of the table in which the first match wins.
    for (auto [qt, vk] : kNamedKeys)
        if (qt == key) return vk;
    return 0;
}

int qtKey(int vk) {
    if (vk >= 112 && vk <= 135) return Qt::Key_F1 + (vk - 112);
    if (isAsciiKey(vk)) return vk;
    for (auto [qt, code] : kNamedKeys)
        if (code == vk) return qt;
    return Qt::Key_unknown;
}

int shiftMask(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    // For example, Ctrl+Shift gives 1 | 2 = 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

bool isEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

namespace {

bool isControlCode(char32_t cp) { return cp < 0x20 || cp == 0x7F; }

}  // namespace

QString filterText(const QString& text, const std::function<int(int)>& keyPress,
                   const std::function<void()>& beep) {
    QString received;
    for (char32_t cp : text.toUcs4()) {
        // Dropped without a beep, unlike characters Windows-1252 lacks.
        if (isControlCode(cp)) continue;  // editing keys when typed, line ends when pasted
        // A character with no Windows-1252 byte beeps and is dropped before the handler sees it.
        const std::optional<unsigned char> byte = unicodeToCp1252(cp);
        if (!byte) {
            beep();
            continue;
        }
        const int code = keyPress(*byte);
        // A handler answer of 0 or below discards the character. An answer above 0xFF is no byte
        // and is dropped too.
        if (code <= 0 || code > 0xFF) continue;
        // The answered byte goes back to Unicode, so the box holds the handler's replacement, for
        // example 0x61 answered as 0x41 appears as "A".
        const char32_t replaced = cp1252ToUnicode(static_cast<unsigned char>(code));
        received += QString::fromUcs4(&replaced, 1);
    }
    return received;
}

std::optional<QString> filterTypedText(const QKeyEvent& event,
                                       const std::function<int(int)>& keyPress,
                                       const std::function<void()>& beep) {
    const QString typed = event.text();
    // Ctrl and Alt combinations are shortcuts rather than text, so they yield nothing and are left
    // to other handlers.
    if (typed.isEmpty() || event.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return std::nullopt;
    const auto codes = typed.toUcs4();
    // Keys such as Backspace or Enter produce text made only of control codes; they are left to
    // the box.
    if (std::all_of(codes.begin(), codes.end(), isControlCode)) return std::nullopt;
    return filterText(typed, keyPress, beep);
}

}  // namespace keybook::qt
