/*
 * Tests QsoRecord, which fits ten log fields to fixed widths, writes them as one quoted line and
 * reads such a line back.
 */
#include "logbook/qso_record.h"

#include <gtest/gtest.h>

namespace keybook {
namespace {

TEST(QsoRecord, WritesTheDocumentedLine) {
    QsoRecord r = QsoRecord::fromFields(
        {"N0CALL", "59", "57", "123", "JOHN", "20", "PHN", "12/07/2026", "15:30", ""});
    EXPECT_EQ(r.toLine(),
              R"("N0CALL  ","59  ","57  ","123","JOHN   ","20 ","PHN","12/07/2026","15:30 ","")");
}

TEST(QsoRecord, FitsEveryFixedFieldToItsWidth) {
    // Longer values are cut from the right and shorter ones padded with blanks; for example,
    // "12345" becomes "1234" and "1600" becomes "160". The comment has no fixed width.
    QsoRecord r = QsoRecord::fromFields({"VE3ABCDEFG", "5999", "12345", "0123", "J",
                                         "1600", "PHONE", "2026-12-07X", "15:30:45", "free text"});
    EXPECT_EQ(r.call, "VE3ABCDE");
    EXPECT_EQ(r.sentReport, "5999");
    EXPECT_EQ(r.rcvReport, "1234");
    EXPECT_EQ(r.chapter, "012");
    EXPECT_EQ(r.name, "J      ");
    EXPECT_EQ(r.band, "160");
    EXPECT_EQ(r.mode, "PHO");
    EXPECT_EQ(r.date, "2026-12-07");
    EXPECT_EQ(r.time, "15:30:");
    EXPECT_EQ(r.comment, "free text");
}

TEST(QsoRecord, ReadsBackWhatItWrote) {
    QsoRecord r = QsoRecord::fromFields(
        {"W\xD8" "ABC", "599", "599", "005", "ANN", "40", "CW", "12/07/2026", "01:02", "a, b"});
    EXPECT_EQ(QsoRecord::fromLine(r.toLine()), r);
}

TEST(QsoRecord, ShortLineLeavesMissingFieldsBlank) {
    // Fields missing from the line come back as blanks of their width; the comment comes back
    // empty.
    QsoRecord r = QsoRecord::fromLine(R"("K1A","59")");
    EXPECT_EQ(r.rcvReport, "    ");
    EXPECT_EQ(r.band, "   ");
    EXPECT_EQ(r.comment, "");
}

TEST(QsoRecord, CommentWithQuoteReadsBackCut) {
    QsoRecord r = QsoRecord::fromFields({"K1A", "59", "59", "001", "", "20", "PHN", "", "", "x\"y"});
    // On reading, the quote inside the comment ends that field, so only the text before it
    // returns.
    EXPECT_EQ(QsoRecord::fromLine(r.toLine()).comment, "x");
}

}  // namespace
}  // namespace keybook
