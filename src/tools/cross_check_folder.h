#pragma once
// The logs a log manager received, read for the cross-check and checked, with the reports
// written where the log manager will look: shared by Print, Cross-Check Logs and by
// `keybook-export --crosscheck`.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/received_files.h"
#include "tools/cross_check.h"

namespace keybook {

// One log received: a Keybook data folder, a Cabrillo log or a Keybook submission file.
struct ReceivedLog {
    std::optional<PartyLog> log;
    std::string why;                     // why there is none
    std::string periodStart, periodEnd;  // a data folder's Submission Details may give them
};
ReceivedLog readReceivedLog(const ReceivedFiles&, const ReceivedFiles::Entry&);

// The calls of a history file, the members.
std::unordered_set<std::string> memberCalls(std::string_view historyText);

// Each participant's report (CALL-crosscheck.txt) and the table of all logs
// (crosscheck-logs.txt) into `folder`, made when missing; false when one of them could not
// be written.
bool writeCrossCheckReports(ReceivedFiles&, const std::string& folder, const std::vector<PartyLog>&,
                            const CrossCheck&);

// The folder the window writes its reports to, inside the folder of logs received; it is
// not read as a log.
inline constexpr std::string_view kCrossCheckFolder = "crosscheck";

// Print, Cross-Check Logs: every log in `folder` checked against the others, the reports and
// questioned.csv written to its crosscheck folder, and what the listing shows returned: the
// summary, the inputs skipped and why, and where the reports are. The period comes from the
// first data folder whose Submission Details give one, else from the log manager's own.
std::string crossCheckFolder(ReceivedFiles&, const std::string& folder, std::string_view historyText,
                             const std::string& ownPeriodStart, const std::string& ownPeriodEnd);

}  // namespace keybook
