#pragma once
// What the cross-check tells the log manager: a summary, one CSV row per questioned contact,
// and per participant the contacts removed and why, with the claimed and the checked score.

#include <string>
#include <string_view>
#include <vector>

#include "tools/cross_check.h"

namespace keybook {

// Whether the verdict costs the contact. A unique call is only questioned: the log manager
// looks at it, the score keeps it.
bool removesContact(Verdict);

// The CSV: "log,date,time,band,mode,call,verdict,detail", a row per questioned contact.
std::string crossCheckCsv(const std::vector<PartyLog>&, const CrossCheck&);

// The summary printed when the check ends: logs and contacts read, each verdict's count, the
// clocks found off.
std::string crossCheckSummary(const std::vector<PartyLog>&, const CrossCheck&);

// Log l's report: the contacts removed and questioned, and the score claimed and checked.
std::string participantReport(const std::vector<PartyLog>&, const CrossCheck&, std::size_t l);

// Every log in one table, worst error rate first.
std::string logsTable(const std::vector<PartyLog>&, const CrossCheck&);

// A Keybook submission file (CALLYEAR.txt): the station's call, chapter and name from the
// heading of its log pages and the contacts from their table. Nothing when it holds no log
// page; `why` then says so.
std::optional<PartyLog> readSubmissionLog(std::string_view text, std::string source, std::string* why);

}  // namespace keybook
