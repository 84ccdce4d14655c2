#pragma once
// The log in the two formats other programs take: Cabrillo 3.0 for the log manager and
// ADIF 3.1 for general logbooks. Both are pure: they lay out text from the log, the
// registration and the totals; the caller writes the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/qso_record.h"
#include "logbook/submission_details.h"
#include "score/log_totals.h"

namespace keybook {

struct ExportInput {
    std::vector<std::string> registration;  // the twelve fields of "LogOnFile.txt"
    std::vector<QsoRecord> log;
    LogTotals totals;
    SubmissionDetails details;  // empty fields leave their header lines out
};

struct ExportResult {
    std::string text;                     // every line ended by CR LF
    std::vector<std::size_t> badRecords;  // 1-based record numbers that could not be exported whole
};

inline constexpr std::string_view kCabrilloContest = "CV-QSO-PARTY";
inline constexpr std::string_view kProgramName = "Keybook";
inline constexpr std::string_view kProgramVersion = "0.1";

// Records whose date, time, band or mode cannot be read are written as X-QSO: lines.
ExportResult buildCabrillo(const ExportInput&);
// Records whose date, time, band or mode cannot be read are left out. `digitalMode` is what
// the log's digital contacts are written as; `createdTimestamp` is "YYYYMMDD HHMMSS" in UTC.
ExportResult buildAdif(const ExportInput&, std::string_view digitalMode,
                       std::string_view createdTimestamp);

// Text as plain ASCII: the slashed zero becomes 0, accented letters lose their accents, and
// other characters outside ASCII are dropped, so lengths count what is written.
std::string toAscii(std::string_view cp1252);

// A log date "mm/dd/yyyy" and time "hh:mm" as numbers; false when they are not such.
struct QsoMoment {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};
bool readQsoMoment(const QsoRecord&, QsoMoment&);

// 1-based numbers of the records whose date, time, band or mode cannot be read.
std::vector<std::size_t> unreadableRecords(const std::vector<QsoRecord>&);

// The modes ADIF 3.1 lists for data contacts, and the submodes operators name them by
// (PSK31 is PSK, FT4 is MFSK): what a log's digital contacts may be written as.
struct AdifMode {
    std::string_view mode, submode;  // submode empty when the name is a mode itself
};
// The mode a name (in any case, blanks around ignored) stands for; nothing when ADIF knows
// no data mode of that name.
std::optional<AdifMode> adifDigitalMode(std::string_view name);
// "ARDOP, CHIP, ..., FT4, PSK31, ...": every name adifDigitalMode takes.
std::string adifDigitalModeList();

}  // namespace keybook
