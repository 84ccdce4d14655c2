#pragma once
// Reading the QSO log and laying records out for the recent-log box.

#include <string>
#include <vector>

#include "logbook/qso_record.h"
#include "platform/data_folder.h"

namespace keybook {

// Every record of "cvqsolog.txt", oldest first; blank lines are not records.
// Throws FileError when the log cannot be read.
std::vector<QsoRecord> readLog(const DataFolder&);

// Appends one record, on disk before it returns; throws FileError.
void appendToLog(DataFolder&, const QsoRecord&);

// The recent-log box shows the last nine records: the record count minus eight onward.
inline constexpr std::size_t kRecentLogLines = 9;

// The line after each logged contact, and the slightly different one start-up writes.
std::string recentLogLine(const QsoRecord&);
std::string startUpLogLine(const QsoRecord&);

// The box's whole text (each line ended by CR LF) for the last records of a log.
std::string recentLogText(const std::vector<QsoRecord>& log, bool startUpLayout);

}  // namespace keybook
