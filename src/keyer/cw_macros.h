#pragma once
// Macros in the message memories: {CALL}, {MYCALL}, {MYNAME}, {MYCHAPTER}, {RST} and {NAME},
// replaced by their values when the message is sent, so one memory serves every contact
// ("{CALL} 599 {MYCHAPTER} {MYNAME}"). Braces have no Morse form, so no message saved before
// macros existed holds one, and the file of messages keeps its format.

#include <optional>
#include <string>
#include <string_view>

namespace keybook {

// The values at the moment the key is pressed.
struct MacroValues {
    std::string call;       // the call-sign box
    std::string myCall;     // the registration's call sign
    std::string myName;     // the registration's name
    std::string myChapter;  // the registration's chapter
    std::string rst;        // the report-sent box
    std::string name;       // the name box
};

// The list the operator is shown when a macro is refused.
inline constexpr std::string_view kMacroNames = "{CALL} {MYCALL} {MYNAME} {MYCHAPTER} {RST} {NAME}";

// The first "{…}" in the text that is no macro, braces included; nothing when all are known.
// A brace without its partner is no macro either: it is named with the word it sits in
// ("{CALL" in "TU {CALL 599", "CALL}" in "TU CALL} 599").
std::optional<std::string> unknownMacro(std::string_view text);
// What is wrong with a piece unknownMacro named, for the operator: "{FOO} is no macro
// Keybook knows" or "{CALL has a brace without its partner".
std::string macroFault(std::string_view piece);

// Whether the text holds {CALL} (in any case).
bool holdsCallMacro(std::string_view text);
// Whether the text holds a part of the exchange: {RST} or {MYCHAPTER}.
bool holdsExchangeMacro(std::string_view text);

// The text with every macro replaced (names in any case). In the call, Ø stands for a zero
// typed to tell it from the letter O, and is keyed as 0. What unknownMacro would name is
// left out, so a misspelt macro never goes on the air as letters, and nothing else with it:
// an unpaired brace takes its own word only. Where what was left out, or a macro with no
// value, stood between two blanks, one blank goes with it, so the gap stays a word gap.
std::string expandMacros(std::string_view text, const MacroValues& values);

}  // namespace keybook
