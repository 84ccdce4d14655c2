#include "keyer/cw_macros.h"

#include <array>
#include <initializer_list>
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

namespace {

// Where a "{" that has no "}" before the next brace ends: its word ends at a blank or at the
// next brace, whichever comes first.
std::size_t endOfUnpaired(std::string_view text, std::size_t open) {
    const std::size_t end = text.find_first_of(" {", open + 1);
    return end == std::string_view::npos ? text.size() : end;
}

// Where the word of a stray "}" at `close` begins.
std::size_t startOfStray(std::string_view text, std::size_t close) {
    const std::size_t blank = text.find_last_of(" {}", close == 0 ? 0 : close - 1);
    return close == 0 || blank == std::string_view::npos ? 0 : blank + 1;
}

// The position of the partner of the "{" at `open`, or npos when it has none.
std::size_t partnerOf(std::string_view text, std::size_t open) {
    const std::size_t close = text.find_first_of("{}", open + 1);
    return close != std::string_view::npos && text[close] == '}' ? close : std::string_view::npos;
}

}  // namespace

std::optional<std::string> unknownMacro(std::string_view text) {
    static const MacroValues none;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') {
            const std::size_t from = startOfStray(text, i);
            return std::string(text.substr(from, i - from + 1));
        }
        if (text[i] != '{') continue;
        const std::size_t close = partnerOf(text, i);
        if (close == std::string_view::npos)
            return std::string(text.substr(i, endOfUnpaired(text, i) - i));
        if (!valueOf(text.substr(i + 1, close - i - 1), none))
            return std::string(text.substr(i, close - i + 1));
        i = close;
    }
    return std::nullopt;
}

std::string macroFault(std::string_view piece) {
    const bool paired = piece.size() >= 2 && piece.front() == '{' && piece.back() == '}';
    return std::string(piece) + (paired ? " is no macro Keybook knows" : " has a brace without its partner");
}

namespace {

bool holdsMacro(std::string_view text, std::initializer_list<std::string_view> names) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        const std::size_t close = partnerOf(text, i);
        if (close == std::string_view::npos) continue;
        const std::string name = upper(text.substr(i + 1, close - i - 1));
        for (std::string_view wanted : names)
            if (name == wanted) return true;
        i = close;
    }
    return false;
}

}  // namespace

bool holdsCallMacro(std::string_view text) { return holdsMacro(text, {"CALL"}); }

bool holdsExchangeMacro(std::string_view text) { return holdsMacro(text, {"RST", "MYCHAPTER"}); }

std::string expandMacros(std::string_view text, const MacroValues& values) {
    std::string out;
    // After a piece that put nothing on the air, a blank that would double the one before
    // it (or open the message) goes too.
    // At the end of the message the blank before it goes, as it only led up to the piece.
    auto leftNothing = [&](std::size_t next) {
        if (next >= text.size()) {
            if (!out.empty() && out.back() == ' ') out.pop_back();
            return next;
        }
        return text[next] == ' ' && (out.empty() || out.back() == ' ') ? next + 1 : next;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '}') {
            i = leftNothing(i + 1);
            continue;
        }
        if (text[i] != '{') {
            out += text[i++];
            continue;
        }
        const std::size_t close = partnerOf(text, i);
        if (close == std::string_view::npos) {
            i = leftNothing(endOfUnpaired(text, i));
            continue;
        }
        const std::string* value = valueOf(text.substr(i + 1, close - i - 1), values);
        if (value && !value->empty()) {
            out += value == &values.call ? zerosAsZeros(*value) : *value;
            i = close + 1;
        } else {
            i = leftNothing(close + 1);
        }
    }
    return out;
}

}  // namespace keybook
