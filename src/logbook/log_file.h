#pragma once
// Reading the QSO log and laying records out for the recent-log box.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/qso_record.h"
#include "platform/data_folder.h"

namespace keybook {

// The recent-log box shows the last nine records: the record count minus eight onward.
inline constexpr std::size_t kRecentLogLines = 9;

// Every record of "cvqsolog.txt", oldest first; blank lines are not records.
// Throws FileError when the log cannot be read.
std::vector<QsoRecord> readLog(const DataFolder&);

// Walks the log's records, each split into views of its fields (not yet fitted to their
// widths) and its whole line; `visit` returns false to stop. The checks look at every record
// but keep few, so only the ones they keep are parsed whole. Throws FileError.
using LogVisitor = std::function<bool(const std::vector<std::string_view>& fields, std::string_view line)>;
// Only the first `fieldsNeeded` fields are split; the rest of `fields` is empty. With a
// `mustContain` text, only lines holding it are visited.
void scanLog(const DataFolder&, std::size_t fieldsNeeded, const LogVisitor& visit,
             std::string_view mustContain = {});

// Appends one record, on disk before it returns. Throws FileError when the line is not on the
// disk; a failure reported after the whole line reached it counts as logged.
void appendToLog(DataFolder&, const QsoRecord&);

// The line after each logged contact, and the slightly different one start-up writes.
std::string recentLogLine(const QsoRecord&);
std::string startUpLogLine(const QsoRecord&);

// The box's whole text (each line ended by CR LF) for the last records of a log.
std::string recentLogText(const std::vector<QsoRecord>& log, bool startUpLayout);

// The number of records in the log and its last `keep` records, without holding the rest:
// what the recent-log box needs after every contact. Throws FileError.
struct LogTail {
    std::size_t count = 0;
    std::vector<QsoRecord> last;
    bool tornLastLine = false;  // the file ends inside a line (a crash while it was written)
};
LogTail readLogTail(const DataFolder&, std::size_t keep = kRecentLogLines);

}  // namespace keybook
