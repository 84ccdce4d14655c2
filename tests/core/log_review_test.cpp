// The review of a log before submission, on a small fixture holding one contact a log
// manager would question for each reason, and the clean contacts around them.

#include <gtest/gtest.h>

#include "support/harness.h"
#include "tools/log_review.h"
#include "validation/history_file.h"

namespace keybook {
namespace {

QsoRecord qso(const char* call, const char* chapter, const char* name, const char* band,
              const char* mode, const char* date, const char* time, const char* comment = "") {
    return QsoRecord::fromFields({call, "59", "59", chapter, name, band, mode, date, time, comment});
}

ReviewInput fixture(std::vector<QsoRecord> log) {
    ReviewInput in;
    in.log = std::move(log);
    in.historyText = "\"K2HIS\",\"007\",\"HAL\"\r\n\"K3BLK\",\" \",\"\"\r\n";
    in.chapterTable = parseChapterTable(test::supplyChapterTable());
    in.contestYear = 2026;
    return in;
}

struct Case {
    const char* name;
    std::vector<QsoRecord> log;
    std::vector<std::string> lines;  // what the review lists, in order
    const char* periodStart = "";    // as the Submission Details hold it
    const char* periodEnd = "";
};

class Review : public testing::TestWithParam<Case> {};

TEST_P(Review, ListsWhatALogManagerWouldQuestion) {
    std::vector<std::string> lines;
    ReviewInput in = fixture(GetParam().log);
    in.periodStart = GetParam().periodStart;
    in.periodEnd = GetParam().periodEnd;
    for (const ReviewFinding& f : reviewLog(in)) lines.push_back(reviewLine(f));
    EXPECT_EQ(lines, GetParam().lines);
}

const Case kCases[] = {
    {"Clean",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
      qso("K1ABC", "042", "ANN", "40", "PHN", "12/06/2026", "14:10"),  // another band
      qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:20", "DUPE"),
      qso("K2HIS", "007", "HAL", "20", "CW", "12/06/2026", "14:30"),
      qso("K3BLK", "011", "BO", "20", "CW", "12/06/2026", "14:40")},  // history knows no more
     {}},
    {"DupeWithoutMark",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
      qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "15:00")},
     {"12/06/2026 15:00  K1ABC     worked on 20 PHN before (12/06/2026 14:00) and not marked DUPE"}},
    {"DiffersFromTheHistoryFile",
     {qso("K2HIS", "008", "HALL", "20", "CW", "12/06/2026", "14:00")},
     {"12/06/2026 14:00  K2HIS     chapter 008 here, 007 in the history file",
      "12/06/2026 14:00  K2HIS     name HALL here, HAL in the history file (spelling or nickname)"}},
    {"NamesToldApart",
     {qso("K2HIS", "007", "HAROLD", "20", "CW", "12/06/2026", "14:00"),  // HAL's given name
      qso("K2HIS", "007", "HAROLD", "40", "CW", "12/06/2026", "14:10"),
      qso("K2HIS", "007", "HARALD", "80", "CW", "12/06/2026", "14:20"),  // spelt another way
      qso("K2HIS", "007", "HARALD", "15", "CW", "12/06/2026", "14:30"),
      qso("K2HIS", "007", "MARY", "10", "CW", "12/06/2026", "14:40")},
     {"12/06/2026 14:00  K2HIS     name HAROLD here, HAL in the history file (spelling or nickname)",
      "12/06/2026 14:20  K2HIS     name HARALD here, HAROLD on 12/06/2026 14:10 (spelling or nickname)",
      "12/06/2026 14:40  K2HIS     name MARY here, HARALD on 12/06/2026 14:30 (a different name)"}},
    {"OneCharacterFromAMember",
     {qso("K2HIT", "007", "HAL", "20", "CW", "12/06/2026", "14:00"),
      qso("K2HI", "007", "HAL", "40", "CW", "12/06/2026", "14:10"),
      qso("K3BLKS", "011", "BO", "20", "CW", "12/06/2026", "14:20")},
     {"12/06/2026 14:00  K2HIT     not a member; K2HIS is",
      "12/06/2026 14:10  K2HI      not a member; K2HIS is",
      "12/06/2026 14:20  K3BLKS    not a member; K3BLK is"}},
    {"DupeMarkWithoutAnEarlierContact",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
      qso("K1ABC", "042", "ANN", "40", "PHN", "12/06/2026", "14:10", "DUPE")},
     {"12/06/2026 14:10  K1ABC     marked DUPE, but not worked on 40 PHN before; it is not counted"}},
    {"DiffersFromAnEarlierContact",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
      qso("K1ABC", "043", "ANN", "40", "CW", "12/06/2026", "14:30")},
     {"12/06/2026 14:30  K1ABC     chapter 043 here, 042 on 12/06/2026 14:00"}},
    {"ChapterNotInTheTable",
     {qso("K1ABC", "777", "ANN", "20", "PHN", "12/06/2026", "14:00")},
     {"12/06/2026 14:00  K1ABC     chapter 777 is not in the chapter table"}},
    {"ImplausibleCall",
     {qso("W12", "042", "ANN", "20", "PHN", "12/06/2026", "14:00")},
     {"12/06/2026 14:00  W12       the call is not a plausible call sign"}},
    {"TimeRunsBackwards",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
      qso("W2XYZ", "042", "BOB", "20", "PHN", "12/06/2026", "13:59")},
     {"12/06/2026 13:59  W2XYZ     logged before the contact above it (12/06/2026 14:00)"}},
    {"OutsideTheContestYear",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2025", "14:00"),
      qso("W2XYZ", "042", "BOB", "20", "PHN", "01/02/2027", "14:00")},
     {"12/06/2025 14:00  K1ABC     dated 2025, the contest year is 2026",
      "01/02/2027 14:00  W2XYZ     dated 2027, the contest year is 2026"}},
    // The start counts, the end does not; a period written with a colon reads the same.
    {"OutsideTheContestPeriod",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "13:59"),
      qso("W2XYZ", "042", "BOB", "20", "PHN", "12/06/2026", "14:00"),
      qso("W2XYZ", "042", "BOB", "40", "PHN", "12/07/2026", "01:59"),
      qso("K1ABC", "042", "ANN", "40", "PHN", "12/07/2026", "02:00")},
     {"12/06/2026 13:59  K1ABC     outside the contest period (2026-12-06 1400 to 2026-12-07 02:00 UTC)",
      "12/07/2026 02:00  K1ABC     outside the contest period (2026-12-06 1400 to 2026-12-07 02:00 UTC)"},
     "2026-12-06 1400", "2026-12-07 02:00"},
    // A period that cannot be read judges nothing rather than everything.
    {"UnreadablePeriodIsLeftOut",
     {qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "13:59")},
     {},
     "2026-12-06", "2026-12-07 0200"},
};

INSTANTIATE_TEST_SUITE_P(Logs, Review, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The share of contacts with calls no other source knows: neither the history file, nor a
// second contact, nor a member one character away (which has its own line).
TEST(ReviewUniques, CountsCallsFoundNowhereElse) {
    const ReviewInput in = fixture({qso("K1ABC", "042", "ANN", "20", "PHN", "12/06/2026", "14:00"),
                                    qso("W2XYZ", "042", "BOB", "20", "PHN", "12/06/2026", "14:10"),
                                    qso("W2XYZ", "042", "BOB", "40", "PHN", "12/06/2026", "14:20"),
                                    qso("K2HIS", "007", "HAL", "20", "CW", "12/06/2026", "14:30"),
                                    qso("K2HIT", "007", "HAL", "40", "CW", "12/06/2026", "14:40"),
                                    qso("N5NEW", "000", "NED", "40", "CW", "12/06/2026", "14:50")});
    const UniqueCalls found = uniqueCalls(in);
    EXPECT_EQ(found.calls, (std::vector<std::string>{"K1ABC", "N5NEW"}));
    EXPECT_EQ(uniqueCallsLine(found), "2 of 6 contacts (33.3 %) are with calls found nowhere else (not in the "
                                      "history file, worked once): K1ABC, N5NEW");

    ReviewInput withoutHistory = in;
    withoutHistory.historyText.clear();  // nothing to judge by
    EXPECT_EQ(uniqueCallsLine(uniqueCalls(withoutHistory)), "");
}

TEST(ReviewFolder, ReadsTheFolderAndChangesNothing) {
    test::Harness h;
    h.seedRegistered();
    const std::string log = qso("K1ABC", "777", "ANN", "20", "PHN", "12/06/2026", "14:00").toLine() + "\r\n";
    h.folder.write("cvqsolog.txt", log);
    const ReviewInput in = readReviewInput(h.disk);
    EXPECT_EQ(in.contestYear, 2026);
    ASSERT_EQ(reviewLog(in).size(), 1u);
    EXPECT_EQ(reviewLog(in)[0].record, 1u);
    EXPECT_EQ(h.folder.read("cvqsolog.txt"), log);

    // The period comes from the Submission Details; a file written before it was asked has none.
    h.folder.write("KeybookSubmission.txt", "\"LOW\",\"FIXED\",\"ONE\",\"NON-ASSISTED\",\"OH\",\"\"\r\n");
    EXPECT_EQ(readReviewInput(h.disk).periodStart, "");
    h.folder.write("KeybookSubmission.txt", "\"LOW\",\"FIXED\",\"ONE\",\"NON-ASSISTED\",\"OH\",\"\","
                                            "\"2026-12-06 1400\",\"2026-12-07 0200\"\r\n");
    const ReviewInput dated = readReviewInput(h.disk);
    EXPECT_EQ(dated.periodStart, "2026-12-06 1400");
    EXPECT_EQ(dated.periodEnd, "2026-12-07 0200");
}

}  // namespace
}  // namespace keybook

namespace keybook::test {
namespace {

// The review looks calls up through an index; it must answer exactly as the one-call search
// the call box uses: the first record wins, calls compare trimmed and whole, and a zero
// spelled the other way (0 or the slashed zero the call box shows) finds the member when the
// call as typed is not there.
TEST(HistoryIndex, AnswersAsTheOneCallSearchDoes) {
    const std::string history =
        "\"K1AB\",\"012\",\"ANN\"\r\n"
        "\r\n"
        "\"K1A \",\"042\",\"BOB\"\r\n"
        "\"K1A\",\"043\",\"CAL\"\r\n"
        "\"W\xD8" "X\",\" \",\"DEE\"\n"
        "\"K0ZZ\",\"021\",\"EVA\"\r\n"
        "\"N\xD8" "Q\",\"030\",\"SLASH\"\r\n\"N0Q\",\"031\",\"PLAIN\"\r\n"
        "\"K9Z\",\"007\"";
    const HistoryIndex index(history);
    for (const char* call : {"K1A", " K1A ", "K1AB", "K1", "W\xD8" "X", "K9Z", "N0NE", "", "W0X",
                             "K\xD8" "ZZ", "K0ZZ", "N0Q", "N\xD8" "Q"}) {
        const std::optional<HistoryRecord> slow = findInHistory(history, call);
        const std::optional<HistoryRecord> fast = index.find(call);
        ASSERT_EQ(fast.has_value(), slow.has_value()) << call;
        if (!slow) continue;
        EXPECT_EQ(fast->call, slow->call) << call;
        EXPECT_EQ(fast->chapter, slow->chapter) << call;
        EXPECT_EQ(fast->name, slow->name) << call;
    }
    EXPECT_EQ(index.find("K1A")->name, "BOB");
    EXPECT_EQ(index.find("W0X")->name, "DEE");
    EXPECT_EQ(findInHistory(history, "K\xD8" "ZZ")->name, "EVA");
    EXPECT_EQ(findInHistory(history, "N0Q")->name, "PLAIN");  // the spelling typed comes first
    EXPECT_EQ(findInHistory(history, "N\xD8" "Q")->name, "SLASH");
    EXPECT_FALSE(findInHistory(history, "N0NE"));
}

}  // namespace
}  // namespace keybook::test
