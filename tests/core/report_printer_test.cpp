/*
 * Tests ReportPrinter, which builds report text while tracking the print column from 1. It checks
 * numbers with a sign place and a trailing blank, at() padding or breaking to a column, 14-column
 * zones, and lines ended by CR LF.
 */
#include "reports/report_printer.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

struct NumberCase {
    long value;
    const char* item;
};

class NumberItem : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberItem, SignPlaceDigitsAndOneTrailingBlank) {
    ReportPrinter p;
    p.number(GetParam().value);
    EXPECT_EQ(p.output(), GetParam().item);
    // The column after an item is one more than its length, since columns count from 1; for
    // example, " 5 " leaves column 4.
    EXPECT_EQ(p.column(), 1 + static_cast<int>(std::string(GetParam().item).size()));
}

INSTANTIATE_TEST_SUITE_P(Values, NumberItem,
                         testing::Values(NumberCase{5, " 5 "}, NumberCase{-3, "-3 "},
                                         NumberCase{0, " 0 "}, NumberCase{1000, " 1000 "},
                                         NumberCase{60000, " 60000 "}));

struct AtCase {
    const char* before;  // written first, from column 1
    int column;
    const char* output;  // what the printer holds after "at column" and an "X"
};

class AtColumn : public testing::TestWithParam<AtCase> {};

TEST_P(AtColumn, PadsOrBreaksTheLine) {
    ReportPrinter p;
    // at() pads with blanks up to the column. If the position is already past it, at() ends the
    // line and pads on the next one.
    p.text(GetParam().before).at(GetParam().column).text("X");
    EXPECT_EQ(p.output(), GetParam().output);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, AtColumn,
    testing::Values(AtCase{"", 1, "X"},                      // already there
                    AtCase{"", 4, "   X"},                   // blanks up to column 4
                    AtCase{"ab", 4, "ab X"},
                    AtCase{"abc", 4, "abcX"},                // position 4 is the column
                    AtCase{"abcd", 4, "abcd\r\n   X"},       // position 5 is past it
                    AtCase{"abcdefgh", 4, "abcdefgh\r\n   X"},
                    AtCase{"abcde", 1, "abcde\r\nX"}));       // past column 1: a bare break

TEST(AtColumn, FiveCharacterNumberAtFourteenPushesColumnEighteenToTheNextLine) {
    ReportPrinter p;
    // 99 at column 14 writes " 99 ", ending at column 18, so at(18) needs no move. " 100 " ends at
    // column 19, past 18, so the line breaks and 17 blanks follow.
    p.at(14).number(99).at(18).text("X");
    EXPECT_EQ(p.output(), std::string(13, ' ') + " 99 X");
    ReportPrinter q;
    q.at(14).number(100).at(18).text("X");
    EXPECT_EQ(q.output(), std::string(13, ' ') + " 100 \r\n" + std::string(17, ' ') + "X");
}

struct ZoneCase {
    int from;  // print position before the item
    int zoneStart;
};

class NextZone : public testing::TestWithParam<ZoneCase> {};

// nextZone always moves forward to the next column of the form 1 + 14k, so from 15 it goes to 29
// rather than staying.
TEST_P(NextZone, MovesToTheNextFourteenColumnZone) {
    ReportPrinter p;
    p.at(GetParam().from).nextZone();
    EXPECT_EQ(p.column(), GetParam().zoneStart);
    // The move is written as blanks from column 1, one fewer than the zone's column.
    EXPECT_EQ(p.output(), std::string(GetParam().zoneStart - 1, ' '));
}

INSTANTIATE_TEST_SUITE_P(Columns, NextZone,
                         testing::Values(ZoneCase{1, 15}, ZoneCase{6, 15}, ZoneCase{14, 15},
                                         ZoneCase{15, 29}, ZoneCase{20, 29}, ZoneCase{71, 85},
                                         ZoneCase{85, 99}));

TEST(Statements, OpenStatementLeavesThePositionForTheNext) {
    ReportPrinter p;
    p.text("Name  ");
    p.text("Bob").endLine();
    EXPECT_EQ(p.output(), "Name  Bob\r\n");
    EXPECT_EQ(p.column(), 1);
}

TEST(Statements, EmptyStatementEndsAnOpenLineOrMakesAnEmptyOne) {
    ReportPrinter p;
    // Two blanks and "123" leave column 6. nextZone pads nine blanks to 15, endLine closes that
    // line, and endLines(2) adds two empty lines.
    p.twoBlanks().text("123").nextZone();
    p.endLine();
    p.endLines(2);
    EXPECT_EQ(p.output(), "  123" + std::string(9, ' ') + "\r\n\r\n\r\n");
}

TEST(Statements, FormFeedIsOneCharacterOfItsOwnLine) {
    ReportPrinter p;
    // The form feed counts as one character and is followed by its own CR LF.
    p.text(ReportPrinter::kFormFeed).endLine();
    EXPECT_EQ(p.output(), "\f\r\n");
}

}  // namespace
}  // namespace keybook
