#include "validation/chapter_table.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

// Recount, the report, the review and the Edit Contacts save ask the table about every
// contact of the log; whatever the way the table is read, the answer must be the search's:
// numbers compared as numbers, the first match or the last record read decides, and a
// chapter that is no number stops at the first record.
struct RefusalCase {
    std::vector<ChapterRecord> table;
    const char* chapter;
    bool refused;
};

const std::vector<ChapterRecord> kTable = {{"001", "FIRST"}, {"012", "TWELVE"}, {"042", "ANSWER"},
                                           {"999", "END"}};

TEST(ChapterTable, RefusesWhatTheSearchEndsOnTheEndMarkFor) {
    const RefusalCase cases[] = {
        {kTable, "012", false},
        {kTable, "12", false},      // 12 is 012
        {kTable, " 42", false},
        {kTable, "13", true},       // not there: the search reads to the end mark
        {kTable, "999", true},      // the end mark itself
        {kTable, "ABC", false},     // no number: the first record decides
        {kTable, "", false},
        {{{"999", "END"}, {"005", "LATE"}}, "XYZ", true},  // ... even when it is the end mark
        {{{"999", "END"}, {"005", "LATE"}}, "5", false},   // found after the mark
        {{{"001", "A"}, {"002", "B"}}, "7", false},        // a table without its end mark
        {{{"007", "A"}, {"999", "END"}, {"7", "AGAIN"}}, "7", false},  // the first match decides
        {{{"x", "NOT A NUMBER"}, {"999", "END"}}, "0", true},
        {{}, "13", false},          // an empty table refuses nothing
    };
    for (const RefusalCase& c : cases) {
        const LoggedChapterCheck check(c.table);
        EXPECT_EQ(check.refuses(c.chapter), c.refused) << '"' << c.chapter << '"';
        EXPECT_EQ(tableRefusesLoggedChapter(c.table, c.chapter), c.refused) << '"' << c.chapter << '"';
    }
}

}  // namespace
}  // namespace keybook
