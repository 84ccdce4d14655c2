/*
 * Reads and writes the auto-CQ pause: readAutoCqPause takes the first quoted field of the file's
 * first line through parseAutoCqPause, and an empty file, an empty line, a bad value or a read
 * error gives the default.
 */
#include "app/keying/auto_cq_file.h"

#include <charconv>

#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {

std::optional<int> parseAutoCqPause(std::string_view text) {
    int seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The whole text must be the number, so "3s" or " 3" is refused, as is a number too large for
    // int.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (seconds < kAutoCqPauseLeast || seconds > kAutoCqPauseMost) return std::nullopt;
    return seconds;
}

int readAutoCqPause(const DataFolder& files) {
    try {
        const std::vector<std::string> lines = files.readLines(kAutoCqFile);
        if (lines.empty()) return kAutoCqPauseDefault;
        const std::vector<std::string> fields = parseQuotedLine(lines.front());
        if (fields.empty()) return kAutoCqPauseDefault;
        return parseAutoCqPause(fields.front()).value_or(kAutoCqPauseDefault);
    } catch (const KeybookError&) {
        return kAutoCqPauseDefault;
    }
}

void writeAutoCqPause(DataFolder& files, int seconds) {
    // Writes a single line holding one numeric field.
    files.writeLines(kAutoCqFile, {formatQuotedLine(std::vector<QuotedField>{long{seconds}})});
}

}  // namespace keybook
