/*
 * Stores the keyer choice as one quoted line, the kind's name and then the device, and reads it
 * back; reading falls back to a default KeyerChoice whenever the file cannot be read, is empty, is
 * short or names an unknown kind.
 */
#include "app/keying/keyer_settings_file.h"

#include <array>

#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {
namespace {

constexpr std::array<std::pair<KeyerChoice::Kind, std::string_view>, 3> kKinds = {{
    {KeyerChoice::Kind::Dtr, "DTR"},
    {KeyerChoice::Kind::WinKeyer, "WINKEYER"},
    {KeyerChoice::Kind::Rig, "RIG"},
}};

}  // namespace

KeyerChoice readKeyerSettings(const DataFolder& files) {
    std::vector<std::string> fields;
    try {
        const std::vector<std::string> lines = files.readLines(kKeyerSettingsFile);
        if (!lines.empty()) fields = parseQuotedLine(lines.front());
    } catch (const KeybookError&) {
        return {};
    }
    // A line with fewer than two fields, such as one holding only "DTR", counts as damaged rather
    // than as a choice with no device.
    if (fields.size() < 2) return {};
    for (const auto& [kind, name] : kKinds)
        if (fields[0] == name) {
            // A WinKeyer is nothing without its device.
            if (kind == KeyerChoice::Kind::WinKeyer && fields[1].empty()) return {};
            // A rig choice keeps no device, so any second field is dropped.
            return KeyerChoice{kind, kind == KeyerChoice::Kind::Rig ? "" : fields[1]};
        }
    return {};
}

// The name comes from the same table that reading matches against, so a written choice reads back
// as the same kind.
void writeKeyerSettings(DataFolder& files, const KeyerChoice& c) {
    std::string_view kind;
    for (const auto& [k, name] : kKinds)
        if (k == c.kind) kind = name;
    files.writeLines(kKeyerSettingsFile,
                     {formatQuotedLine(std::vector<QuotedField>{std::string(kind), c.device})});
}

}  // namespace keybook
