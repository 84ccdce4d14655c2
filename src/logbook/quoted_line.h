#pragma once
// The one reader and the one writer of the line format every data file uses: text fields in
// double quotes, number fields bare, one comma between fields, nothing escaped. Files from
// earlier years were written by other programs, so the reader is forgiving about blanks.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keybook {

// A field to write: text (quoted) or a whole number (bare digits).
using QuotedField = std::variant<std::string, long>;

// The line without its CR LF.
std::string formatQuotedLine(const std::vector<QuotedField>& fields);
std::string formatQuotedLine(const std::vector<std::string>& textFields);

// A line of one text field, as the single-value files hold it.
std::string formatQuotedLine(std::string_view textField);

// Splits one line (CR LF already removed) into its field values. A quoted field runs to the
// next double quote; an unquoted one to the next comma, without its surrounding blanks.
std::vector<std::string> parseQuotedLine(std::string_view line);
// The same split as views into the line, for loops that look at many lines and keep few;
// it stops after `maxFields` fields.
void splitQuotedLine(std::string_view line, std::vector<std::string_view>& fields,
                     std::size_t maxFields = std::string_view::npos);

// True when a text cannot be written as one quoted field and read back whole.
inline bool breaksQuotedField(std::string_view text) {
    return text.find('"') != std::string_view::npos;
}

}  // namespace keybook
