/*
 * Tests parseQuotedLine and formatQuotedLine, which split and build comma-separated lines of
 * quoted text fields and bare numbers.
 */
#include "logbook/quoted_line.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

// One input line and the fields it must split into.
struct ParseCase {
    const char* line;
    std::vector<std::string> fields;
};

class ParseQuotedLine : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseQuotedLine, SplitsFields) {
    EXPECT_EQ(parseQuotedLine(GetParam().line), GetParam().fields);
}

// A field ends at its first closing quote. The rest up to the comma is dropped, and a field read
// bare keeps any quote in it, as in "c\"" after "a"b,c".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseQuotedLine,
    testing::Values(
        ParseCase{R"("N0CALL  ","59  ","")", {"N0CALL  ", "59  ", ""}},
        ParseCase{R"("a, b","c")", {"a, b", "c"}},                 // comma inside quotes
        ParseCase{R"("","")", {"", ""}},                           // empty fields
        ParseCase{R"("N0CALL","123",5,"x")", {"N0CALL", "123", "5", "x"}},  // bare number
        ParseCase{R"(  "007")", {"007"}},                          // blanks before a quoted field
        ParseCase{R"(7,  12 ,"x")", {"7", "12", "x"}},             // another tool's blanks
        ParseCase{R"("YES")", {"YES"}},
        ParseCase{"", {}},
        ParseCase{R"("say "hi" now","next")", {"say ", "next"}},   // a quote cuts the field
        ParseCase{R"("a"b,c","d")", {"a", "c\"", "d"}},            // ... and shifts the rest
        ParseCase{R"("open)", {"open"}}));                          // unterminated quote

TEST(FormatQuotedLine, QuotesTextAndLeavesNumbersBare) {
    // Text values get quotes and long values stay bare; a single string is formatted as a
    // one-field line.
    EXPECT_EQ(formatQuotedLine(std::vector<QuotedField>{std::string("N0CALL"), 5L, std::string("")}),
              R"("N0CALL",5,"")");
    EXPECT_EQ(formatQuotedLine(std::vector<QuotedField>{-3L}), "-3");
    EXPECT_EQ(formatQuotedLine("YES"), R"("YES")");
}

TEST(QuotedLine, TextWithoutQuotesRoundTrips) {
    // Leading and trailing blanks, commas, empty text and a non-ASCII byte survive because no
    // field contains a quote.
    std::vector<std::string> fields = {"  lead", "trail  ", "a,b", "", "\xD8"};
    EXPECT_EQ(parseQuotedLine(formatQuotedLine(fields)), fields);
}

}  // namespace
}  // namespace keybook
