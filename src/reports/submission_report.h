#pragma once
// The submission file of the To File command: summary sheet, chapters worked with the
// questionnaire, and the full log listing, built from what the recount left behind. Pure:
// the command reads the files and writes the result; this only lays the pages out.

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

// The whole file, every line ended by CR LF, in Windows-1252.
std::string buildSubmissionReport(const ReportInput&);

// The final name: call sign and contest year, every character that is not a letter, digit
// or hyphen replaced, then ".txt" (N0CALL and 2026 give "N0CALL2026.txt").
std::string submissionFileName(std::string_view call, std::string_view year);

}  // namespace keybook
