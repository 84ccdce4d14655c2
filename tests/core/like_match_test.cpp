/*
 * Checks likeMatch, a wildcard match that must cover the whole text, against a table of pattern
 * and call pairs, and checks prefixMatch, which compares a key of a given length with the start of
 * a call. Each table row runs as its own parameterized test and names its pattern and text when it
 * fails.
 */
#include "tools/like_match.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

struct LikeCase {
    const char* pattern;
    const char* text;
    bool match;
};

class LikeMatch : public testing::TestWithParam<LikeCase> {};

TEST_P(LikeMatch, MatchesTheWholeCall) {
    EXPECT_EQ(likeMatch(GetParam().pattern, GetParam().text), GetParam().match)
        << GetParam().pattern << " ~ " << GetParam().text;
}

// As these rows test it, * takes any run including none, ? takes one character, # takes one digit,
// [..] takes a set or an A-M range, and [!..] takes anything outside the set. Matching is
// case-sensitive and must reach the end of the text, and a bracket left open or a backwards range
// matches nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, LikeMatch,
    testing::Values(LikeCase{"W1*", "W1AW", true}, LikeCase{"W1*", "W1", true},
                    LikeCase{"W1*", "K1W1", false}, LikeCase{"?B*", "KB1XYZ", true},
                    LikeCase{"?B*", "BK1", false}, LikeCase{"W#AW", "W1AW", true},
                    LikeCase{"W#AW", "WXAW", false}, LikeCase{"W#AW", "W\xD8" "AW", false},
                    LikeCase{"[KW]1*", "K1ABC", true}, LikeCase{"[KW]1*", "N1ABC", false},
                    LikeCase{"[!KW]1*", "N1ABC", true}, LikeCase{"[!KW]1*", "K1ABC", false},
                    LikeCase{"[A-M]#*", "G3XYZ", true}, LikeCase{"[A-M]#*", "N3XYZ", false},
                    LikeCase{"*AW", "W1AW", true}, LikeCase{"*A*W*", "W1AXW", true},
                    LikeCase{"w1aw", "W1AW", false},             // case-sensitive
                    LikeCase{"W1AW", "W1AWX", false},            // whole call
                    LikeCase{"[W1*", "W1AW", false},             // bracket left open
                    LikeCase{"[Z-A]*", "M1", false},             // backwards range
                    LikeCase{"", "", true}, LikeCase{"*", "", true},
                    LikeCase{"**1", "W1", true}));

TEST(PrefixMatch, CountsTheKeyAsTyped) {
    // The call may carry padding blanks past the key, and an empty key of length zero accepts any
    // call.
    EXPECT_TRUE(prefixMatch("W1", 2, "W1AW    "));
    EXPECT_TRUE(prefixMatch("", 0, "ANY"));
    EXPECT_TRUE(prefixMatch("W1AW", 5, "W1AW"));   // a bare call is all of its first five
    EXPECT_FALSE(prefixMatch("W1AW", 5, "W1AW    "));  // typed "W1AW " against a padded call
}

}  // namespace
}  // namespace keybook
