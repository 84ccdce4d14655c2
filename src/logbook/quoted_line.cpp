#include "logbook/quoted_line.h"

namespace keybook {

std::string formatQuotedLine(const std::vector<QuotedField>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) line += ',';
        if (auto* text = std::get_if<std::string>(&fields[i])) {
            line += '"';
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

std::vector<std::string> parseQuotedLine(std::string_view line) {
    std::vector<std::string> fields;
    if (line.find_first_not_of(" \t") == std::string_view::npos) return fields;
    std::size_t pos = 0;
    while (true) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        std::string value;
        std::size_t comma;
        if (pos < line.size() && line[pos] == '"') {
            std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos) close = line.size();
            value = line.substr(pos + 1, close - pos - 1);
            // Whatever stands between the closing quote and the comma is not part of the field.
            comma = close < line.size() ? line.find(',', close) : std::string_view::npos;
        } else {
            comma = line.find(',', pos);
            std::string_view raw = line.substr(pos, comma == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : comma - pos);
            std::size_t end = raw.find_last_not_of(" \t");
            value = end == std::string_view::npos ? std::string{} : std::string(raw.substr(0, end + 1));
        }
        fields.push_back(std::move(value));
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return fields;
}

}  // namespace keybook
