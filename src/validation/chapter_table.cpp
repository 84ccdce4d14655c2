#include "validation/chapter_table.h"

#include "logbook/quoted_line.h"

namespace keybook {

std::optional<ChapterRecord> lookupChapter(const std::vector<std::string>& tableLines,
                                           std::string_view chapter) {
    std::optional<ChapterRecord> last;
    for (const std::string& line : tableLines) {
        std::vector<std::string> fields = parseQuotedLine(line);
        if (fields.empty()) continue;
        fields.resize(2);
        last = ChapterRecord{fields[0], fields[1]};
        if (last->number == chapter) break;
    }
    return last;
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
