#include "validation/chapter_table.h"

#include "logbook/quoted_line.h"
#include "platform/data_folder.h"
#include "validation/entry_text.h"

namespace keybook {

std::vector<ChapterRecord> parseChapterTable(std::string_view fileText) {
    std::vector<ChapterRecord> table;
    std::vector<std::string_view> fields;
    LineCursor lines(fileText);
    for (std::string_view line; lines.next(line);) {
        splitQuotedLine(line, fields, 2);
        if (fields.empty()) continue;
        fields.resize(2);
        table.push_back({std::string(fields[0]), std::string(fields[1])});
    }
    return table;
}

std::optional<ChapterRecord> lookupChapter(const std::vector<ChapterRecord>& table,
                                           std::string_view chapter) {
    for (const ChapterRecord& r : table)
        if (r.number == chapter) return r;
    // The end mark is told by its number; a last record without one (a damaged table, or
    // one missing its end mark behind a stray line) cannot say the chapter is valid.
    if (table.empty() || !wholeNumberOf(table.back().number)) return std::nullopt;
    return table.back();
}

bool tableRefusesLoggedChapter(const std::vector<ChapterRecord>& table, std::string_view chapter) {
    return LoggedChapterCheck(table).refuses(chapter);
}

LoggedChapterCheck::LoggedChapterCheck(const std::vector<ChapterRecord>& table) {
    if (table.empty()) return;
    empty_ = false;
    firstIsEndMark_ = table.front().number == "999";
    lastIsEndMark_ = table.back().number == "999";
    for (const ChapterRecord& r : table)
        if (const std::optional<long> n = wholeNumberOf(r.number))
            firstMatchIsEndMark_.emplace(*n, r.number == "999");  // the first match stops the search
}

// Padded to three digits or not, a chapter is the same number, so the number is looked up.
bool LoggedChapterCheck::refuses(std::string_view chapter) const {
    if (empty_) return false;
    const std::optional<long> number = wholeNumberOf(chapter);
    if (!number) return firstIsEndMark_;
    const auto found = firstMatchIsEndMark_.find(*number);
    return found == firstMatchIsEndMark_.end() ? lastIsEndMark_ : found->second;
}

std::string invalidLoggedChapterMessage(std::string_view chapter) {
    return "The Chapter  " + withLeadingZeros(chapter, 3).substr(0, 3) + " in your log is invalid!" +
           " The program will close.  Correct your log and try again.";
}

bool chapterWorked(const std::vector<std::string>& lines, std::string_view chapter) {
    for (const std::string& line : lines)
        for (const std::string& value : parseQuotedLine(line))
            if (value == chapter) return true;
    return false;
}

std::string newChapterText(const ChapterRecord& record, std::string_view chapter) {
    return record.name + ",Chapter " + std::string(chapter) + " is a NEW CHAPTER!";
}

}  // namespace keybook
