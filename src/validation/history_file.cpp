/*
 * Reads, writes and searches history records of call, chapter and name, in quoted fields.
 * findInHistory scans the text for each call. HistoryIndex reads the text once, keeping the first
 * line for each call, and answers the same way from a map. Both try the call as typed first, then
 * with the other spelling of zero, from otherZeroSpelling.
 */
#include "validation/history_file.h"

#include "logbook/cp1252.h"
#include "logbook/qso_record.h"
#include "logbook/quoted_line.h"
#include "platform/data_folder.h"

namespace keybook {

HistoryRecord parseHistoryLine(std::string_view line) {
    std::vector<std::string> f = parseQuotedLine(line);
    // Missing fields become empty, so a short line still gives a record.
    f.resize(3);
    if (f[1] == " ") f[1].clear();
    return {f[0], f[1], f[2]};
}

std::string formatHistoryLine(const HistoryRecord& r) {
    return formatQuotedLine(std::vector<std::string>{r.call, r.chapter, r.name});
}

namespace {

std::optional<HistoryRecord> findSpelledAs(std::string_view fileText, std::string_view wanted) {
    std::vector<std::string_view> fields;
    LinesContaining cursor(fileText, wanted);
    for (std::string_view line; cursor.next(line);) {
        splitQuotedLine(line, fields, 1);
        // A line counts only when its first field, trimmed, equals the call exactly.
        if (!fields.empty() && trimmedView(fields[0]) == wanted) return parseHistoryLine(line);
    }
    return std::nullopt;
}

}  // namespace

// The call box shows a typed 0 as the slashed zero; a history file written elsewhere holds
// the plain digit. Either spelling finds the member.
std::string otherZeroSpelling(std::string_view call) {
    std::string other(call);
    // When any plain 0 is present, all plain zeros become slashed zeros and any slashed ones are
    // left alone; a call with no plain 0 has its slashed zeros made plain.
    if (other.find('0') != std::string::npos) {
        for (char& c : other)
            if (c == '0') c = static_cast<char>(kSlashedZero);
    } else {
        for (char& c : other)
            if (static_cast<unsigned char>(c) == kSlashedZero) c = '0';
    }
    return other;
}

std::optional<HistoryRecord> findInHistory(std::string_view fileText, std::string_view call) {
    const std::string_view wanted = trimmedView(call);
    if (wanted.empty()) return std::nullopt;
    if (auto found = findSpelledAs(fileText, wanted)) return found;
    const std::string other = otherZeroSpelling(wanted);
    // A call with no zero of either kind has no other spelling, so the second search is skipped.
    if (other == wanted) return std::nullopt;
    return findSpelledAs(fileText, other);
}

HistoryIndex::HistoryIndex(std::string_view fileText) {
    std::vector<std::string_view> fields;
    LineCursor lines(fileText);
    for (std::string_view line; lines.next(line);) {
        splitQuotedLine(line, fields, 1);
        if (fields.empty()) continue;
        const std::string_view call = trimmedView(fields[0]);
        // emplace keeps the first line for a call, giving the first record as findInHistory does,
        // and a repeated call is added to calls_ only once.
        if (!call.empty() && firstLine_.emplace(call, line).second) calls_.push_back(call);
    }
}

std::optional<HistoryRecord> HistoryIndex::find(std::string_view call) const {
    auto it = firstLine_.find(trimmedView(call));
    // Falls back to the other spelling of zero, as findInHistory does.
    if (it == firstLine_.end()) it = firstLine_.find(otherZeroSpelling(trimmedView(call)));
    if (it == firstLine_.end()) return std::nullopt;
    return parseHistoryLine(it->second);
}

}  // namespace keybook
