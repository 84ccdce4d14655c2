/*
 * Writes and splits comma-separated lines of quoted text and bare numbers; the text overloads wrap
 * their strings as QuotedField for one writer, and parseQuotedLine copies the views that
 * splitQuotedLine produces.
 */
#include "logbook/quoted_line.h"

namespace keybook {

std::string formatQuotedLine(const std::vector<QuotedField>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        if (auto* text = std::get_if<std::string>(&fields[i])) {
            line += '"';
            // Nothing is escaped, so a text holding a double quote reads back cut at it;
            // breaksQuotedField finds such texts.
            line += *text;
            line += '"';
        } else {
            line += std::to_string(std::get<long>(fields[i]));
        }
    }
    return line;
}

std::string formatQuotedLine(const std::vector<std::string>& textFields) {
    return formatQuotedLine(std::vector<QuotedField>(textFields.begin(), textFields.end()));
}

std::string formatQuotedLine(std::string_view textField) {
    return formatQuotedLine(std::vector<QuotedField>{std::string(textField)});
}

void splitQuotedLine(std::string_view line, std::vector<std::string_view>& fields,
                     std::size_t maxFields) {
    fields.clear();
    const char* p = line.data();
    const char* const end = p + line.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const char* first = p;
    while (first < end && blank(*first)) ++first;
    // A line of only blanks and tabs gives no fields, while empty fields between commas still
    // count: ",," gives three empty fields.
    if (first == end) return;
    while (true) {
        while (p < end && blank(*p)) ++p;
        const char* valueStart;
        const char* valueEnd;
        if (p < end && *p == '"') {
            valueStart = ++p;
            while (p < end && *p != '"') ++p;
            valueEnd = p;
            // Whatever stands between the closing quote and the comma is not part of the field.
            while (p < end && *p != ',') ++p;
        } else {
            valueStart = p;
            while (p < end && *p != ',') ++p;
            valueEnd = p;
            while (valueEnd > valueStart && blank(valueEnd[-1])) --valueEnd;
        }
        fields.emplace_back(valueStart, static_cast<std::size_t>(valueEnd - valueStart));
        // Once maxFields fields are found, the rest of the line is not split; a trailing comma, as
        // in "a,", adds one more empty field.
        if (p == end || fields.size() == maxFields) break;
        ++p;  // the comma
    }
}

std::vector<std::string> parseQuotedLine(std::string_view line) {
    std::vector<std::string_view> views;
    splitQuotedLine(line, views);
    return {views.begin(), views.end()};
}

}  // namespace keybook
