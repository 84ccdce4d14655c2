#include "keyer/cw_macros.h"

#include <array>
#include <cctype>
#include <utility>

namespace keybook {
namespace {

constexpr unsigned char kSlashedZero = 0xD8;       // Ø in Windows-1252
constexpr unsigned char kSmallSlashedZero = 0xF8;  // ø

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The value of the macro named `name` (without braces), or nothing for an unknown name.
const std::string* valueOf(std::string_view name, const MacroValues& v) {
    const std::array<std::pair<std::string_view, const std::string*>, 6> macros = {{
        {"CALL", &v.call},
        {"MYCALL", &v.myCall},
        {"MYNAME", &v.myName},
        {"MYCHAPTER", &v.myChapter},
        {"RST", &v.rst},
        {"NAME", &v.name},
    }};
    const std::string wanted = upper(name);
    for (const auto& [macro, value] : macros)
        if (macro == wanted) return value;
    return nullptr;
}

std::string zerosAsZeros(std::string call) {
    for (char& c : call) {
        const auto u = static_cast<unsigned char>(c);
        if (u == kSlashedZero || u == kSmallSlashedZero) c = '0';
    }
    return call;
}

}  // namespace

std::optional<std::string> unknownMacro(std::string_view text) {
    static const MacroValues none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{' && text[i] != '}') continue;
        if (text[i] == '}') return std::string("}");
        const std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || text[close] == '{')
            return std::string(text.substr(i, close == std::string_view::npos ? close : close - i));
        const std::string_view name = text.substr(i + 1, close - i - 1);
        if (!valueOf(name, none)) return std::string(text.substr(i, close - i + 1));
        i = close;
    }
    return std::nullopt;
}

std::string expandMacros(std::string_view text, const MacroValues& values) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') continue;
        if (text[i] != '{') {
            out += text[i];
            continue;
        }
        // What unknownMacro would name is left out whole.
        const std::size_t close = text.find_first_of("{}", i + 1);
        if (close == std::string_view::npos) break;
        if (text[close] == '{') {
            i = close - 1;
            continue;
        }
        if (const std::string* value = valueOf(text.substr(i + 1, close - i - 1), values))
            out += value == &values.call ? zerosAsZeros(*value) : *value;
        i = close;
    }
    return out;
}

}  // namespace keybook
