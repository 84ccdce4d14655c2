/*
 * Table tests for the entry checks: whether a call is plausible and whether a text is numeric.
 * They also cover zero padding, parsing whole numbers, the UTC date and time the clock shows, and
 * the two scoring rules. Each case gives an input and the exact expected output, and failures
 * print the input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "logbook/utc_clock.h"
#include "score/counters.h"
#include "validation/call_plausibility.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

// One call text and whether isPlausibleCall must accept it; the numbers in the table's comments
// group the cases by rule.
struct CallCase {
    const char* call;
    bool plausible;
};

class CallPlausibility : public testing::TestWithParam<CallCase> {};

TEST_P(CallPlausibility, FollowsTheTenRules) {
    EXPECT_EQ(isPlausibleCall(GetParam().call), GetParam().plausible) << GetParam().call;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CallPlausibility,
    testing::Values(CallCase{"", false}, CallCase{"W1", false},                  // 1, 2
                    CallCase{"\xD8\xD8" "AB", false},                            // 3
                    CallCase{"W\xD8" "A", true}, CallCase{"K\xD8" "AB", true},  // 4
                    CallCase{"KA\xD8" "B", true},                                // 5
                    CallCase{"W12", false},                                      // 6
                    CallCase{"K1A", true},                                       // 7
                    CallCase{"11A", false}, CallCase{"12AB", false},             // 8
                    CallCase{"WAB", false},                                      // 9
                    CallCase{"W1AB", true}, CallCase{"VE3ABC", true}));          // 10

TEST(EntryText, NumericEntries) {
    // Blanks around the number, a sign, a decimal point and leading zeros are all accepted. An
    // exponent, a lone point, two points and an inner blank are not.
    for (const char* yes : {"5", "599", " 12 ", "-3", "1.5", "007"}) EXPECT_TRUE(isNumericEntry(yes)) << yes;
    for (const char* no : {"", " ", "ABC", "5A", "1e3", ".", "1.2.3", "5 9"}) EXPECT_FALSE(isNumericEntry(no)) << no;
}

TEST(EntryText, LeadingZeros) {
    const std::tuple<const char*, int, const char*> cases[] = {
        {"5", 2, "05"}, {"599", 2, "599"}, {"05", 2, "05"}, {"5", 3, "005"}, {"42", 3, "042"},
        {"0042", 3, "042"}, {"abc", 3, "abc"}, {"", 3, ""}, {"4.6", 3, "005"}};
    for (auto [text, digits, expected] : cases)
        EXPECT_EQ(withLeadingZeros(text, digits), expected) << text;
}

// Plain digits take a path of their own; both paths must give what a number typed any other
// way gives, and both must stop above a billion.
TEST(EntryText, WholeNumbers) {
    const std::pair<const char*, std::optional<long>> cases[] = {
        {"012", 12},       {"0", 0},          {"999999999", 999999999}, {"1000000001", std::nullopt},
        {"0000000012", 12}, {" 12 ", 12},     {"+7", 7},                {"-3", -3},
        {"1.5", 2},        {"2.4", 2},        {"", std::nullopt},       {"12a", std::nullopt},
        {"1e3", std::nullopt}, {"1 2", std::nullopt}};
    for (auto [text, expected] : cases) EXPECT_EQ(wholeNumberOf(text), expected) << '"' << text << '"';
}

struct ClockCase {
    // The fields are year, month, day, hour, minute and second, and the offset is in whole hours.
    LocalTime local;
    int offset;
    const char* date;
    const char* time;
};

class UtcClock : public testing::TestWithParam<ClockCase> {};

TEST_P(UtcClock, AddsTheOffsetAndRollsTheCalendar) {
    ClockText shown = clockText(GetParam().local, GetParam().offset);
    EXPECT_EQ(shown.date, GetParam().date);
    EXPECT_EQ(shown.time, GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Instants, UtcClock,
    testing::Values(ClockCase{{2026, 12, 7, 18, 59, 30}, 5, "12/07/2026", "23:59"},
                    ClockCase{{2026, 12, 7, 19, 0, 0}, 5, "12/08/2026", "00:00"},
                    ClockCase{{2026, 12, 31, 20, 30, 0}, 5, "01/01/2027", "01:30"},
                    ClockCase{{2026, 4, 30, 20, 30, 0}, 5, "05/01/2026", "01:30"},
                    ClockCase{{2028, 2, 28, 22, 5, 0}, 8, "02/29/2028", "06:05"},
                    ClockCase{{2026, 12, 7, 5, 7, 0}, 0, "12/07/2026", "05:07"},
                    ClockCase{{2027, 1, 1, 2, 0, 0}, -5, "12/31/2026", "21:00"},
                    ClockCase{{2026, 3, 1, 1, 15, 0}, -12, "02/28/2026", "13:15"},
                    ClockCase{{2026, 6, 30, 11, 0, 0}, 14, "07/01/2026", "01:00"}));

TEST(Score, BothRulesOnTheSameCounts) {
    Counters c;
    c.modeTotal = {3, 2, 0};  // CW, PHN, DIG
    c.ochptot = 2;
    c.chptot = 1;
    // 5 contacts in all times (2 + 1) gives 15; the per-mode expectation of 8 comes out as 3 × 2 +
    // 2 × 1.
    EXPECT_EQ(clockScore(c), 15);
    EXPECT_EQ(perModeScore(c), 8);
}

TEST(Score, LargeCountsAreShownWithoutWrapping) {
    Counters c;
    // The total of 32767 is the largest 16-bit signed value, and the scores reach millions, so
    // both results need a type wider than 16 bits.
    c.modeTotal = {30000, 2767, 0};
    c.chptot = 60;
    c.ochptot = 60;
    EXPECT_EQ(clockScore(c), 32767L * 120);
    EXPECT_EQ(perModeScore(c), 30000L * 60 + 2767L * 60);
}

}  // namespace
}  // namespace keybook
