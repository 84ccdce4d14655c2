#include "validation/history_file.h"

#include "logbook/qso_record.h"
#include "logbook/quoted_line.h"

namespace keybook {

HistoryRecord parseHistoryLine(std::string_view line) {
    std::vector<std::string> f = parseQuotedLine(line);
    f.resize(3);
    if (f[1] == " ") f[1].clear();
    return {f[0], f[1], f[2]};
}

std::string formatHistoryLine(const HistoryRecord& r) {
    return formatQuotedLine(std::vector<std::string>{r.call, r.chapter, r.name});
}

std::optional<HistoryRecord> findInHistory(const std::vector<std::string>& lines,
                                           std::string_view call) {
    const std::string wanted = trimBlanks(call);
    for (const std::string& line : lines) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        HistoryRecord r = parseHistoryLine(line);
        if (trimBlanks(r.call) == wanted) return r;
    }
    return std::nullopt;
}

}  // namespace keybook
