/*
 * Reads the nine stored messages from the first line of their file, and builds the nine defaults
 * from a call, report and name. A read failure, an empty file or fewer than nine fields gives
 * nothing.
 */
#include "keyer/cw_messages.h"

#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {

std::optional<CwMessages> readCwMessages(const DataFolder& files) {
    std::vector<std::string> lines;
    try {
        lines = files.readLines(files::kCwMessages);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (lines.empty()) return std::nullopt;
    std::vector<std::string> fields = parseQuotedLine(lines.front());
    // Fields past the ninth are ignored.
    if (fields.size() < kCwMemoryCount) return std::nullopt;
    CwMessages messages;
    for (int i = 0; i < kCwMemoryCount; ++i) messages[i] = fields[i];
    return messages;
}

CwMessages defaultCwMessages(const std::string& call, const std::string& report,
                             const std::string& name) {
    // The defaults run F1 to F8, then F10, which starts empty.
    return {"DE " + call + " K", report,     "NAME IS " + name, "UR CALL?", "UR NR?",
            "UR NAME?",          "GL CUL 73 K", "DE " + call + " K", ""};
}

}  // namespace keybook
