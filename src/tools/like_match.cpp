/*
 * Compiles a wildcard pattern into tokens and walks a text against them. compile turns each
 * pattern character, or bracketed list, into one Token and fails on an unclosed bracket or a
 * backwards range. likeMatch compiles the pattern on every call and matches it against the whole
 * text, while prefixMatch compares a plain prefix without wildcards.
 */
#include "tools/like_match.h"

#include <optional>
#include <string>
#include <vector>

namespace keybook {
namespace {

// matches tests a single character; AnyRun answers false because likeMatch handles a star before
// ever asking.
struct Token {
    enum Kind { Literal, AnyOne, AnyRun, Digit, Set } kind;
    char literal = 0;
    bool negated = false;
    std::string ranges;  // pairs of low, high bytes

    bool matches(unsigned char c) const {
        switch (kind) {
            case Literal: return static_cast<unsigned char>(literal) == c;
            case AnyOne: return true;
            case Digit: return c >= '0' && c <= '9';
            case Set: {
                bool in = false;
                for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
                    in |= c >= static_cast<unsigned char>(ranges[i]) &&
                          c <= static_cast<unsigned char>(ranges[i + 1]);
                return in != negated;
            }
            case AnyRun: return false;
        }
        return false;
    }
};

std::optional<std::vector<Token>> compile(std::string_view p) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < p.size(); ++i) {
        switch (p[i]) {
            case '?': tokens.push_back({Token::AnyOne}); break;
            case '*': tokens.push_back({Token::AnyRun}); break;
            case '#': tokens.push_back({Token::Digit}); break;
            case '[': {
                std::size_t close = p.find(']', i + 1);
                if (close == std::string_view::npos) return std::nullopt;
                std::string_view list = p.substr(i + 1, close - i - 1);
                Token set{Token::Set};
                // A leading '!' negates the list; a '-' forms a range only with a character on
                // both sides, so in [A-] or [-A] it stands for itself.
                if (!list.empty() && list.front() == '!') {
                    set.negated = true;
                    list.remove_prefix(1);
                }
                for (std::size_t k = 0; k < list.size(); ++k) {
                    char low = list[k], high = list[k];
                    if (k + 2 < list.size() && list[k + 1] == '-') {
                        high = list[k + 2];
                        k += 2;
                        if (static_cast<unsigned char>(high) < static_cast<unsigned char>(low))
                            return std::nullopt;
                    }
                    set.ranges += low;
                    set.ranges += high;
                }
                tokens.push_back(set);
                i = close;
                break;
            }
            default: tokens.push_back({Token::Literal, p[i]});
        }
    }
    return tokens;
}

}  // namespace

bool likeMatch(std::string_view pattern, std::string_view text) {
    std::optional<std::vector<Token>> tokens = compile(pattern);
    if (!tokens) return false;
    // The usual glob walk: remember the last "*" and let it take one more character
    // whenever the rest fails to match.
    std::size_t t = 0, k = 0, star = std::string_view::npos, starText = 0;
    const std::vector<Token>& tk = *tokens;
    // For W*1 against W1A1, the star first takes nothing and 1 matches, but the pattern ends with
    // text left. So the star takes 1 and fails on A, then takes 1A, and the final 1 matches.
    while (t < text.size()) {
        if (k < tk.size() && tk[k].kind == Token::AnyRun) {
            star = k++;
            starText = t;
        } else if (k < tk.size() && tk[k].matches(static_cast<unsigned char>(text[t]))) {
            ++k;
            ++t;
        } else if (star != std::string_view::npos) {
            k = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (k < tk.size() && tk[k].kind == Token::AnyRun) ++k;
    return k == tk.size();
}

bool prefixMatch(std::string_view key, std::size_t length, std::string_view text) {
    // substr stops at the text's end, so a text shorter than length compares short: key "W1 " with
    // length 3 never matches W1.
    return text.substr(0, length) == key;
}

}  // namespace keybook
