#pragma once
// The submission file of the To File command: summary sheet, chapters worked with the
// questionnaire, and the full log listing, built from what the recount left behind. Pure:
// the command reads the files and writes the result; this only lays the pages out.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/qso_record.h"
#include "score/counters.h"

namespace keybook {

struct ReportInput {
    std::vector<std::string> registration;  // the twelve fields of "LogOnFile.txt", in order
    Counters counters;                      // as the recount rebuilt them
    std::vector<std::string> chaptersCw, chaptersPhone, chaptersDigital;  // list order
    std::vector<std::string> bonusCalls;    // the values of "BonusCall.txt"
    std::vector<QsoRecord> log;             // every record of "cvqsolog.txt"
};

// Only the first ten claimed calls are listed and scored: ten points each, at most 100.
inline constexpr std::size_t kMaxBonusCalls = 10;
inline constexpr long kPointsPerBonusCall = 10;

// The score block of the summary sheet. The counters are 16-bit, but their products and
// sums are not bounded by that, so every value here is wide and prints as it is.
struct ReportScore {
    long cw = 0, phone = 0, digital = 0;  // each mode's contacts times its chapters
    long contacts = 0, chapters = 0;      // over the three modes
    long total = 0;                       // all contacts times all chapters
    std::size_t bonusCalls = 0;           // claimed calls that count, at most kMaxBonusCalls
    long bonusPoints = 0;
    long final = 0;                       // total plus bonus points
};
ReportScore reportScore(const Counters&, std::size_t claimedBonusCalls);

// The whole file, every line ended by CR LF, in Windows-1252. Registration fields that are
// missing print as empty; the command refuses a short record before it gets here.
std::string buildSubmissionReport(const ReportInput&);

// The name every report file of a station shares: call sign and contest year, every
// character that is not a letter, digit or hyphen replaced, so a portable call (W1ABC/P)
// or a stray path cannot reach outside the data folder.
std::string reportFileStem(std::string_view call, std::string_view year);
// The submission file: the stem and ".txt" (N0CALL and 2026 give "N0CALL2026.txt").
std::string submissionFileName(std::string_view call, std::string_view year);

}  // namespace keybook
