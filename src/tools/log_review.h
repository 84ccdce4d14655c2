#pragma once
// The review of a log before it goes to the log manager: the contacts a log manager would
// question, each with the reason. It reads the log, the history file and the chapter table
// and changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "logbook/qso_record.h"
#include "platform/data_folder.h"
#include "validation/chapter_table.h"

namespace keybook {

struct ReviewFinding {
    std::size_t record;  // from 1, in log order
    std::string date, time, call;  // as logged, blanks trimmed
    std::string reason;
};

struct ReviewInput {
    std::vector<QsoRecord> log;
    std::string historyText;                // the history file's bytes
    std::vector<ChapterRecord> chapterTable;
    std::optional<int> contestYear;         // from the registration; nothing skips that check
    // The contest period from the Submission Details ("2026-12-12 1400", UTC); empty or
    // unreadable skips that check.
    std::string periodStart, periodEnd;
};

std::vector<ReviewFinding> reviewLog(const ReviewInput&);

// The contacts with calls found nowhere else: not in the history file, worked once in this
// log and no member's call copied wrong. A checker finds them in no other log either, and
// many of them in one log tell it to look closer.
struct UniqueCalls {
    std::size_t contacts = 0;  // in the log
    std::vector<std::string> calls;
};
UniqueCalls uniqueCalls(const ReviewInput&);
// "3 of 120 contacts (2.5 %) are with calls found nowhere else (not in the history file,
// worked once): K1ABC, W2XYZ, N3Q"; empty when there are none or no history file to judge by.
std::string uniqueCallsLine(const UniqueCalls&);

// What the review reads from a data folder. Throws FileError when the log cannot be read; a
// missing history file, chapter table, registration or contest period only leaves its checks
// out.
ReviewInput readReviewInput(const DataFolder&);

// One line of the listing: "12/06/2026 14:00  K1ABC     reason".
std::string reviewLine(const ReviewFinding&);

}  // namespace keybook
