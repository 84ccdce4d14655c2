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
// A brace without its partner is no macro either.
std::optional<std::string> unknownMacro(std::string_view text);

// The text with every macro replaced (names in any case). In the call, Ø stands for a zero
// typed to tell it from the letter O, and is keyed as 0. What unknownMacro would name is
// left out, so a misspelt macro never goes on the air as letters.
std::string expandMacros(std::string_view text, const MacroValues& values);

}  // namespace keybook
