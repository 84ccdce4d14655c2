/*
 * Reads and writes the submission details as one quoted line of eight fields, in the order of the
 * struct.
 */
#include "logbook/submission_details.h"

#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {

std::optional<SubmissionDetails> readSubmissionDetails(const DataFolder& files) {
    std::vector<std::string> f;
    try {
        const std::vector<std::string> lines = files.readLines(kSubmissionDetailsFile);
        if (!lines.empty()) f = parseQuotedLine(lines.front());
    } catch (const KeybookError&) {
        // An unreadable file gives nothing, the same as details that were never asked.
        return std::nullopt;
    }
    // Fewer than six fields, an empty file included, also give nothing.
    if (f.size() < 6) return std::nullopt;
    // A file written before the period was asked holds six fields.
    const bool period = f.size() >= 8;
    return SubmissionDetails{f[0], f[1], f[2], f[3], f[4], f[5], period ? f[6] : "", period ? f[7] : ""};
}

void writeSubmissionDetails(DataFolder& files, const SubmissionDetails& d) {
    files.writeLines(kSubmissionDetailsFile,
                     {formatQuotedLine(std::vector<std::string>{d.power, d.station, d.transmitter,
                                                                d.assisted, d.location, d.operators,
                                                                d.periodStart, d.periodEnd})});
}

}  // namespace keybook
