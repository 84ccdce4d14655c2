#pragma once
// The wildcard match of the log and history searches: "?" any one character, "*" any run
// (none included), "#" one digit, "[list]" one character of the list (ranges such as A-Z),
// "[!list]" one character not in it; everything else matches itself, case-sensitively. The
// whole text must match the whole pattern. A pattern that is not well formed (a bracket
// left open, a backwards range) matches nothing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keybook {

// A pattern compiled once, for a search that tries it against every call of a file.
class LikePattern {
public:
    explicit LikePattern(std::string_view pattern);
    bool matches(std::string_view text) const;

    struct Token {
        enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind;
        char literal = 0;
        bool negated = false;
        std::string ranges = {};  // pairs of low, high bytes
        bool matches(unsigned char c) const;
    };

private:
    std::optional<std::vector<Token>> tokens_;  // nothing for a pattern that is not well formed
};

bool likeMatch(std::string_view pattern, std::string_view text);

// The searches' second rule: the first `length` characters of `text` equal `key`
// (length counts the key as typed, blanks included, so a trailing blank never matches a
// shorter call).
bool prefixMatch(std::string_view key, std::size_t length, std::string_view text);

}  // namespace keybook
