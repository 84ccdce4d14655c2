/*
 * Checks the text that buildSubmissionReport lays out: the score columns of the summary sheet, the
 * bonus-call block, the chapters-worked pages and the numbered log listing. It also checks the
 * arithmetic of reportScore and which characters submissionFileName keeps. Most tests fill a
 * ReportInput from smallInput and hand-set Counters, split the report at CRLF, and find their
 * lines by prefix. The Golden test builds the report from a fixture folder's files and compares it
 * byte for byte with a reviewed copy.
 */
#include "reports/submission_report.h"
#include "logbook/registration_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "logbook/quoted_line.h"

namespace keybook {
namespace {

// Splits at each CRLF, and text after the last CRLF is not returned. The check that start reached
// the end therefore fails a report whose last line has no line end. A bare LF stays inside its
// line.
std::vector<std::string> reportLines(const std::string& report) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = report.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(report.substr(start, end - start));
    EXPECT_EQ(start, report.size()) << "the file ends with a line end";
    return lines;
}

// The index of the first line that starts with `prefix`, or fails the test.
std::size_t lineStarting(const std::vector<std::string>& lines, std::string_view prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(prefix)) return i;
    ADD_FAILURE() << "no line starts with \"" << prefix << "\"";
    // Records the failure, then returns lines.size() as the not-found value.
    return lines.size();
}

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// 3 CW contacts on 2 chapters, 4 phone contacts on 3 chapters, no digital: total score 35.
Counters workedExample() {
    Counters c;
    c.modeTotal = {3, 4, 0};  // CW, phone, digital contacts
    // ochptot is the CW chapter count and chptot the phone one. Each mode scores its own product,
    // 3×2 = 6 and 4×3 = 12, but the total multiplies the sums: (3+4)×(2+3) = 35.
    c.ochptot = 2;
    c.chptot = 3;
    return c;
}

// Gives every test the same registration fields; the Name and Address lines below read JOHN, 12
// Oak Lane and Town from them.
ReportInput smallInput() {
    ReportInput in;
    in.registration = {"N0CALL", "042",  "12 Oak Lane", "OH",   "599", "JOHN",
                       "Vets",   "Town", "45501",       "2026", "5",   "n0call@example.com"};
    return in;
}

// "at 3" and "at 60" give the score lines their blanks; the worked example counts them out.
TEST(SummarySheet, CwScoreLineIsSixtyThreeCharacters) {
    ReportInput in = smallInput();
    in.counters.modeTotal = {12, 0, 0};
    in.counters.ochptot = 5;
    auto lines = reportLines(buildSubmissionReport(in));
    const std::string& line = lines[lineStarting(lines, "  CW QSOs: ")];
    // Counted out, 2+9+2+4 characters put X at column 18, and 3+12+2+3+1+17+3+4 more bring the
    // line to 63. Each number stands between two blanks.
    EXPECT_EQ(line, "  " "CW QSOs: " "  " " 12 " "X" "   " "CW Chapters " "  " " 5 " " "
                    "Equals CW Score: " "   " " 60 ");
    EXPECT_EQ(line.size(), 63u);
}

TEST(SummarySheet, CountOfOneHundredPushesXToColumnEighteenOfTheNextLine) {
    ReportInput in = smallInput();
    in.counters.modeTotal = {0, 100, 0};
    in.counters.chptot = 3;
    auto lines = reportLines(buildSubmissionReport(in));
    std::size_t i = lineStarting(lines, "  PH QSOs: ");
    // With a three-digit count the QSOs line ends after the count. X and the rest move to the next
    // line, where X is again at column 18.
    EXPECT_EQ(lines[i], "  PH QSOs:    100 ");
    EXPECT_EQ(lines[i + 1], blanks(17) + "X" "   " "PH Chapters " "  " " 3 " " "
                                         "Equals PH Score: " "   " " 300 ");
}

TEST(SummarySheet, TotalsStandOnTheLineAfterTheirLabel) {
    ReportInput in = smallInput();
    in.counters = workedExample();
    auto lines = reportLines(buildSubmissionReport(in));
    std::size_t i = lineStarting(lines, "  PH+CW+DIG QSOs: ");
    EXPECT_EQ(lines[i], "  PH+CW+DIG QSOs: ");
    // The contacts 3+4 = 7 follow 17 blanks, the chapters are 2+3 = 5, and the score is 7×5 = 35.
    EXPECT_EQ(lines[i + 1], blanks(17) + " 7 " "   " "X" "  " "PH+CW+DIG Chptrs:" " 5 " "   "
                                         "Equals Total Score" "   " " 35 ");
}

TEST(SummarySheet, NameLineIsEndedByTheAddressStatement) {
    auto lines = reportLines(buildSubmissionReport(smallInput()));
    std::size_t i = lineStarting(lines, "     Name  ");
    EXPECT_EQ(lines[i], "     Name  JOHN");
    // The address starts at column 14 and its 11 characters end at column 24, so 30 blanks bring
    // City to column 55.
    EXPECT_EQ(lines[i + 1], "     Address 12 Oak Lane" + blanks(30) + "City Town");  // City at 55
}

TEST(ReportScore, EachModeItsOwnProductAndTheTotalFromTheSums) {
    // No claimed calls, so final equals total.
    ReportScore s = reportScore(workedExample(), 0);
    EXPECT_EQ(s.cw, 6);
    EXPECT_EQ(s.phone, 12);
    EXPECT_EQ(s.digital, 0);
    EXPECT_EQ(s.contacts, 7);
    EXPECT_EQ(s.chapters, 5);
    EXPECT_EQ(s.total, 35);
    EXPECT_EQ(s.final, 35);
}

// Claimed calls go in; the calls counted and the bonus points are expected out.
struct BonusCase {
    std::size_t claimed;
    std::size_t counted;
    long points;
};

class BonusCalls : public testing::TestWithParam<BonusCase> {};

TEST_P(BonusCalls, TenPointsEachForAtMostTen) {
    ReportScore s = reportScore(workedExample(), GetParam().claimed);
    EXPECT_EQ(s.bonusCalls, GetParam().counted);
    EXPECT_EQ(s.bonusPoints, GetParam().points);
    // The bonus adds to the total of 35 that workedExample gives.
    EXPECT_EQ(s.final, 35 + GetParam().points);
}

// Twelve claims still count only 10 calls and 100 points, the same as ten.
INSTANTIATE_TEST_SUITE_P(Claims, BonusCalls,
                         testing::Values(BonusCase{0, 0, 0}, BonusCase{1, 1, 10},
                                         BonusCase{10, 10, 100}, BonusCase{12, 10, 100}));

TEST(SummarySheet, TwelveClaimedCallsListTheFirstTen) {
    ReportInput in = smallInput();
    in.counters = workedExample();
    // Calls K1B to K12B, two more than the ten slots.
    for (int i = 1; i <= 12; ++i) in.bonusCalls.push_back("K" + std::to_string(i) + "B");
    std::string report = buildSubmissionReport(in);
    auto lines = reportLines(report);
    std::size_t first = lineStarting(lines, "     1. ");
    // Slots start 14 columns apart, five to a row, with an empty line between the rows. Calls past
    // the tenth are not printed anywhere in the report.
    EXPECT_EQ(lines[first],
              "     1. K1B        2. K2B        3. K3B        4. K4B        5. K5B");
    EXPECT_EQ(lines[first + 1], "");
    EXPECT_EQ(lines[first + 2],
              "     6. K6B        7. K7B        8. K8B        9. K9B        10. K10B");
    EXPECT_EQ(report.find("K11B"), std::string::npos);
    EXPECT_EQ(report.find("K12B"), std::string::npos);
    EXPECT_EQ(lines[lineStarting(lines, blanks(15) + "Bonus Points")],
              blanks(15) + "Bonus Points" + blanks(25) + " 100 ");
    EXPECT_EQ(lines[lineStarting(lines, "     Total Score Plus")],
              "     Total Score Plus Bonus Points (Max 100) equals Final Score:  135");
}

TEST(SummarySheet, NoClaimedCallsLeaveTheNumbersAlone) {
    ReportInput in = smallInput();
    in.counters = workedExample();
    auto lines = reportLines(buildSubmissionReport(in));
    std::size_t first = lineStarting(lines, "     1. ");
    const std::string gap = blanks(11);  // "n. " from columns 6, 20, 34, 48 and 62
    EXPECT_EQ(lines[first], "     1. " + gap + "2. " + gap + "3. " + gap + "4. " + gap + "5. ");
    EXPECT_EQ(lines[first + 2],
              "     6. " + gap + "7. " + gap + "8. " + gap + "9. " + gap + "10. ");
    EXPECT_EQ(lines[lineStarting(lines, blanks(15) + "Bonus Points")],
              blanks(15) + "Bonus Points" + blanks(25) + " 0 ");
    EXPECT_EQ(lines[lineStarting(lines, "     Total Score Plus")],
              "     Total Score Plus Bonus Points (Max 100) equals Final Score:  35");
    // The party score line carries the total before any bonus.
    EXPECT_EQ(lines[lineStarting(lines, "  Total RAROV Party Score")],
              "  Total RAROV Party Score" + blanks(27) + " 35 ");
}

// 400 CW contacts on 99 chapters is 39,600: past what 16 bits hold, printed whole.
TEST(SummarySheet, ScoresPastSixteenBitsPrintWhole) {
    ReportInput in = smallInput();
    in.counters.modeTotal = {400, 0, 0};
    in.counters.ochptot = 99;
    in.bonusCalls = {"K1B"};
    std::string report = buildSubmissionReport(in);
    auto lines = reportLines(report);
    std::size_t i = lineStarting(lines, "  CW QSOs: ");
    EXPECT_EQ(lines[i], "  CW QSOs:    400 ");
    EXPECT_EQ(lines[i + 1], blanks(17) + "X" "   " "CW Chapters " "  " " 99 "
                                         "Equals CW Score: " "   " " 39600 ");
    // Every score line widens to fit five digits rather than wrapping, and one bonus call adds 10,
    // giving 39,610.
    EXPECT_NE(report.find("Equals Total Score    39600 \r\n"), std::string::npos);
    EXPECT_NE(report.find("Total RAROV Party Score" + blanks(27) + " 39600 \r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Final Score:  39610\r\n"), std::string::npos);
}

// Six chapters fill a line. Each chapter takes a 14-column zone of two blanks, its three
// characters and nine blanks.
TEST(ChaptersPage, SevenChaptersMakeALineOfSixAndALineOfOne) {
    ReportInput in = smallInput();
    in.chaptersCw = {"001", "002", "003", "004", "005", "006", "007"};
    auto lines = reportLines(buildSubmissionReport(in));
    std::size_t title = lineStarting(lines, blanks(9) + "CW Chapters worked");
    // An empty line follows each title.
    EXPECT_EQ(lines[title + 1], "");
    std::string six;  // each chapter two columns into its zone, the zone filled with blanks
    for (int i = 0; i < 6; ++i) six += "  " + in.chaptersCw[i] + blanks(9);
    EXPECT_EQ(lines[title + 2], six);
    // A short last line keeps its zone's trailing blanks, and one empty line comes before the next
    // title.
    EXPECT_EQ(lines[title + 3], "  007" + blanks(9));
    EXPECT_EQ(lines[title + 4], "");
    EXPECT_EQ(lines[title + 5], blanks(9) + "PHONE Chapters worked");
}

TEST(ChaptersPage, EmptyListLeavesTwoEmptyLinesAndSixChaptersThreeLines) {
    ReportInput in = smallInput();
    in.chaptersPhone = {"101", "102", "103", "104", "105", "106"};
    auto lines = reportLines(buildSubmissionReport(in));
    std::size_t cw = lineStarting(lines, blanks(9) + "CW Chapters worked");
    EXPECT_EQ(lines[cw + 4], blanks(9) + "PHONE Chapters worked");
    // A full line of six is 6 × 14 = 84 characters. Two empty lines follow it here, one more than
    // after the line of one in the test above.
    EXPECT_EQ(lines[cw + 6].size(), 84u);
    EXPECT_EQ(lines[cw + 7], "");
    EXPECT_EQ(lines[cw + 8], "");
    EXPECT_EQ(lines[cw + 9], blanks(9) + "DIGITAL Chapters worked");
}

// Every field except the comment is fixed, so the listing lines differ only in their number and
// comment.
QsoRecord record(std::string comment) {
    return QsoRecord::fromFields({"W1AW", "599", "599", "123", "BOB", "20", "CW", "06/13/2026",
                                  "14:02", std::move(comment)});
}

TEST(LogListing, RecordOneThousandPutsItsDateOnTheNextLine) {
    ReportInput in = smallInput();
    in.log.assign(1000, record(""));
    auto lines = reportLines(buildSubmissionReport(in));
    // From column 7: date at 7, time 19, call 26, reports 38 and 43, chapter 49, name 54,
    // band 65, mode 69, then blanks up to the empty comment at 74.
    const std::string tail =
        "06/13/2026  14:02  W1AW        599  599   123  BOB        20  CW   ";
    // Numbers up to 999 fit in the six columns before the date. 1000 stands alone on its line, and
    // its record follows on the next line from column 7.
    EXPECT_EQ(lines[lines.size() - 3], "  999 " + tail);
    EXPECT_EQ(lines[lines.size() - 2], "  1000 ");
    EXPECT_EQ(lines[lines.size() - 1], blanks(6) + tail);
}

TEST(LogListing, CommentIsCutToSevenCharacters) {
    ReportInput in = smallInput();
    in.log = {record("OP AL, 73 TNX"), record("NCV")};
    auto lines = reportLines(buildSubmissionReport(in));
    // "OP AL, 73 TNX" is cut to its first seven characters, "OP AL, ". The shorter "NCV" prints
    // whole.
    EXPECT_TRUE(lines[lines.size() - 2].ends_with("CW   OP AL, ")) << lines[lines.size() - 2];
    EXPECT_TRUE(lines[lines.size() - 1].ends_with("CW   NCV")) << lines[lines.size() - 1];
}

struct FileNameCase {
    const char* call;
    const char* year;
    const char* name;
};

class SubmissionFileName : public testing::TestWithParam<FileNameCase> {};

TEST_P(SubmissionFileName, OnlyLettersDigitsAndHyphensSurvive) {
    EXPECT_EQ(submissionFileName(GetParam().call, GetParam().year), GetParam().name);
}

// Dots, slashes, backslashes, blanks and colons each become an underscore, so ../x gives ___x. The
// slashed zero becomes 0, lower case is kept, and the year follows the call before .txt.
INSTANTIATE_TEST_SUITE_P(
    Calls, SubmissionFileName,
    testing::Values(FileNameCase{"N0CALL", "2026", "N0CALL2026.txt"},
                    FileNameCase{"W1ABC/P", "2026", "W1ABC_P2026.txt"},
                    FileNameCase{"../x", "2026", "___x2026.txt"},
                    FileNameCase{"..\\..\\x", "2026", "______x2026.txt"},
                    FileNameCase{"K-1 AB", "20:26", "K-1_AB20_26.txt"},
                    FileNameCase{"N\xD8" "CALL", "2026", "N0CALL2026.txt"},  // slashed zero
                    FileNameCase{"w1abc", "2026", "w1abc2026.txt"}));

// The fixture folder holds the files as a finished recount leaves them: the log with a
// dupe, a non-member, two bonus claims, slashed zeros and a comment with a comma, the three
// chapters-worked files, the bonus calls and the registration. N0CALL2026.txt beside them
// is the reviewed report of that folder. After an intended change of layout, rewrite it
// with KEYBOOK_UPDATE_GOLDEN=1 ./build/tests/keybook_tests --gtest_filter='Golden*' and
// review the difference before committing it.
class Golden : public testing::Test {
protected:
    // KEYBOOK_GOLDEN_DIR must be defined when this file is built; the fixtures lie in its report
    // folder.
    const std::filesystem::path folder = std::filesystem::path(KEYBOOK_GOLDEN_DIR) / "report";

    // Opened in binary so that CRLF ends reach reportLines unchanged. A missing file fails the
    // test and reads as an empty string.
    std::string read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        EXPECT_TRUE(in) << "missing fixture " << name;
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Parses each line as quoted values and returns every value of every line, in order, in one
    // list.
    std::vector<std::string> values(const std::string& name) const {
        std::vector<std::string> out;
        for (const std::string& line : reportLines(read(name)))
            for (std::string& v : parseQuotedLine(line)) out.push_back(std::move(v));
        return out;
    }
};

TEST_F(Golden, ReportOfTheFixtureFolder) {
    ReportInput in;
    // The registration is the first line of LogOnFile.txt.
    in.registration = parseQuotedLine(reportLines(read("LogOnFile.txt")).at(0));
    for (const std::string& line : reportLines(read("cvqsolog.txt")))
        in.log.push_back(QsoRecord::fromLine(line));
    in.chaptersCw = values("CWchapsworked.txt");
    in.chaptersPhone = values("Chapsworked.txt");
    in.chaptersDigital = values("DIGchapswrk.txt");
    in.bonusCalls = values("BonusCall.txt");
    // Dupes are left out of the mode counts, and setTotal must succeed before the chapter counts
    // are set.
    for (const QsoRecord& r : in.log)
        if (r.comment != kCommentDupe) countContact(in.counters, r.band, r.mode);
    ASSERT_TRUE(setTotal(in.counters));
    // Each chapter count is the length of its chapters-worked list.
    in.counters.ochptot = static_cast<int16_t>(in.chaptersCw.size());
    in.counters.chptot = static_cast<int16_t>(in.chaptersPhone.size());
    in.counters.dchptot = static_cast<int16_t>(in.chaptersDigital.size());

    std::string report = buildSubmissionReport(in);
    const std::string goldenName = submissionFileName(in.registration.at(reg::kCall),
                                                      in.registration.at(reg::kYear));
    ASSERT_EQ(goldenName, "N0CALL2026.txt");
    // When KEYBOOK_UPDATE_GOLDEN is set at all, the report overwrites the golden file and the test
    // is skipped instead of compared.
    if (std::getenv("KEYBOOK_UPDATE_GOLDEN")) {
        std::ofstream(folder / goldenName, std::ios::binary) << report;
        GTEST_SKIP() << "rewrote " << (folder / goldenName);
    }
    const std::string golden = read(goldenName);
    EXPECT_EQ(report, golden);
    // On a mismatch, the first differing line says more than two long strings.
    auto got = reportLines(report), want = reportLines(golden);
    // Lines past the shorter list are not walked here; the whole-string check above already fails
    // on them.
    for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got[i] != want[i]) {
            ADD_FAILURE() << "line " << i + 1 << "\n got: [" << got[i] << "]\nwant: ["
                          << want[i] << "]";
            break;
        }
}

}  // namespace
}  // namespace keybook
