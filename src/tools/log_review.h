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
};

std::vector<ReviewFinding> reviewLog(const ReviewInput&);

// What the review reads from a data folder. Throws FileError when the log cannot be read; a
// missing history file, chapter table or registration only leaves its checks out.
ReviewInput readReviewInput(const DataFolder&);

// One line of the listing: "12/06/2026 14:00  K1ABC     reason".
std::string reviewLine(const ReviewFinding&);

}  // namespace keybook
