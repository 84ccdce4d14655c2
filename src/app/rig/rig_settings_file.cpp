/*
 * Reads and writes the rig settings as one quoted line through DataFolder. Reading never throws:
 * an unreadable file, a record of fewer than five fields or a bad number all give default
 * settings. Writing lets the file error through to the caller.
 */
#include "app/rig/rig_settings_file.h"

#include <charconv>

#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {
namespace {

// Accepts only text that is wholly a decimal int: "19200" gives 19200, while "19200 ", "" or "9k"
// give nothing.
std::optional<int> number(const std::string& s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

RigSettings readRigSettings(const DataFolder& files) {
    std::vector<std::string> fields;
    try {
        const std::vector<std::string> lines = files.readLines(kRigSettingsFile);
        if (!lines.empty()) fields = parseQuotedLine(lines.front());
    } catch (const KeybookError&) {
        return {};
    }
    if (fields.size() < 5) return {};
    const auto model = number(fields[0]), speed = number(fields[2]), poll = number(fields[3]);
    // Model and speed may be zero, but the poll interval must be at least one; any field beyond
    // the fifth is ignored, and anything but "YES" means no connect at start.
    if (!model || !speed || !poll || *model < 0 || *speed < 0 || *poll <= 0) return {};
    return RigSettings{*model, fields[1], *speed, *poll, fields[4] == "YES"};
}

void writeRigSettings(DataFolder& files, const RigSettings& s) {
    files.writeLines(kRigSettingsFile,
                     {formatQuotedLine(std::vector<QuotedField>{
                         long{s.model}, s.port, long{s.serialSpeed}, long{s.pollMs},
                         std::string(s.connectAtStart ? "YES" : "NO")})});
}

}  // namespace keybook
