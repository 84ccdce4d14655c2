/*
 * Tests the Morse table and the keying plan built from it. morsePattern gives each byte a string
 * of 1 for key down and 0 for key up, closed by x, and gives an empty string for bytes outside the
 * table. planCharacter turns one pattern into runs of units. planText and unitsOf measure a whole
 * text, with either the table's own gaps or the standard ones.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "keyer/keying_plan.h"
#include "keyer/morse_table.h"
#include "logbook/cp1252.h"
#include "support/fakes.h"

namespace keybook::test {
namespace {

using testing::ElementsAre;

struct PatternCase {
    unsigned char ch;
    const char* pattern;
    // Makes gtest show the byte as its number, so rows such as the zero byte print readably.
    friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << "byte " << int(c.ch); }
};

class MorseTable : public testing::TestWithParam<PatternCase> {};

TEST_P(MorseTable, HoldsThePattern) {
    EXPECT_EQ(morsePattern(GetParam().ch), GetParam().pattern) << GetParam().ch;
}

// Lower case reads as upper case, and the digit zero, kSlashedZero and byte 0xF8 share one
// pattern, as do backslash and slash. The last four rows are bytes that have no entry.
INSTANTIATE_TEST_SUITE_P(
    Entries, MorseTable,
    testing::Values(PatternCase{' ', "0000000x"}, PatternCase{'A', "10111000x"},
                    PatternCase{'z', "11101110101000x"}, PatternCase{'Z', "11101110101000x"},
                    PatternCase{'0', "1110111011101110111000x"},
                    PatternCase{kSlashedZero, "1110111011101110111000x"},
                    PatternCase{0xF8 /* ø */, "1110111011101110111000x"},
                    PatternCase{'\\', "1110101011101000x"}, PatternCase{'/', "1110101011101000x"},
                    PatternCase{'-', "1110101010111000x"},
                    PatternCase{',', "1110111010101110111000x"},
                    PatternCase{'?', "101011101110101000x"}, PatternCase{'!', ""},
                    PatternCase{'"', ""}, PatternCase{'=', ""}, PatternCase{'\0', ""}));

TEST(MorseTable, HoldsFortyFourCharactersEachEndingInAKeyUpGap) {
    int entries = 0;
    for (int b = 0; b < 256; ++b) {
        const auto ch = static_cast<unsigned char>(b);
        const std::string_view pattern = morsePattern(ch);
        // Lower-case bytes are skipped so that each letter counts once against kMorseTableSize.
        // Each entry must close with three 0 units and x, and may hold only 0, 1 and x.
        if (pattern.empty() || toUpperCp1252(ch) != ch) continue;
        ++entries;
        EXPECT_TRUE(pattern.ends_with("000x")) << b;
        EXPECT_EQ(pattern.find_first_not_of("01x"), std::string_view::npos) << b;
    }
    EXPECT_EQ(entries, kMorseTableSize);
}

TEST(KeyingPlan, CharactersAreRunsOfUnitsEndingKeyUp) {
    // The trailing 000x becomes one key-up run of four units, so the x adds a unit. The space's
    // seven zeros and x likewise give eight.
    EXPECT_THAT(planCharacter('E'), ElementsAre(KeyElement{true, 1}, KeyElement{false, 4}));
    EXPECT_THAT(planCharacter('z'),
                ElementsAre(KeyElement{true, 3}, KeyElement{false, 1}, KeyElement{true, 3},
                            KeyElement{false, 1}, KeyElement{true, 1}, KeyElement{false, 1},
                            KeyElement{true, 1}, KeyElement{false, 4}));
    EXPECT_THAT(planCharacter(' '), ElementsAre(KeyElement{false, 8}));
    for (unsigned char c : std::string_view("ABC0123?/-.,")) EXPECT_FALSE(planCharacter(c).back().down) << c;
}

struct UnitsCase {
    const char* text;
    int units;
    Spacing spacing = Spacing::Table;
    friend void PrintTo(const UnitsCase& c, std::ostream* os) {
        *os << '[' << c.text << ']' << (c.spacing == Spacing::Standard ? " standard" : "");
    }
};

class PlanLength : public testing::TestWithParam<UnitsCase> {};

TEST_P(PlanLength, CountsUnits) {
    EXPECT_EQ(unitsOf(planText(GetParam().text, GetParam().spacing)), GetParam().units);
}

// Worked example: under the table, TEST is T 3+4, E 1+4, S 1+1+1+1+1+4 and T 3+4, giving 28.
// Standard spacing ends each character with 3 instead of 4, giving 24.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlanLength,
    testing::Values(UnitsCase{"TEST", 28}, UnitsCase{"test", 28}, UnitsCase{"E", 5},
                    UnitsCase{"E E", 18},         // the space adds 8 to the 4 after E
                    // The word the unit 1.2 s / wpm is defined by: 50 units with the usual
                    // gaps of 3 and 7, 59 with this table's 4 after a character, 12 after a word.
                    UnitsCase{"PARIS ", 59}, UnitsCase{"PARIS ", 50, Spacing::Standard},
                    UnitsCase{"E E", 12, Spacing::Standard},  // 1 + 3, the space 4, 1 + 3
                    UnitsCase{"TEST", 24, Spacing::Standard},
                    UnitsCase{"E!E", 10},         // a character outside the table keys nothing
                    UnitsCase{"\"\"", 0}, UnitsCase{"", 0}));

// Parentheses, equals and the double quote are dropped from the plan entirely rather than keyed as
// gaps. This is why E!E measures 10, the same as two plain E characters.
TEST(KeyingPlan, SkipsCharactersOutsideTheTable) {
    EXPECT_EQ(planText("C(Q)=C\"Q"), planText("CQCQ"));
}

}  // namespace
}  // namespace keybook::test
