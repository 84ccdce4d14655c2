#include "validation/chapter_table.h"

#include "logbook/quoted_line.h"
#include "platform/data_folder.h"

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
    if (table.empty()) return std::nullopt;
    return table.back();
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
