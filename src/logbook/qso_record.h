#pragma once
// One contact: nine fixed-width text fields and a free comment, in the order of the log line.
// Fixed fields are blank-padded or cut to their width when filled, so a record always writes
// the same columns whatever the boxes held.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace keybook {

inline constexpr std::array<std::size_t, 9> kQsoFieldWidths = {8, 4, 4, 3, 7, 3, 3, 10, 6};

// Left-justified assignment into a fixed-width field.
std::string fitField(std::string_view text, std::size_t width);
// Leading and trailing blanks removed.
std::string trimBlanks(std::string_view text);
std::string_view trimmedView(std::string_view text);

struct QsoRecord {
    std::string call, sentReport, rcvReport, chapter, name, band, mode, date, time, comment;

    // Fields 1 to 9 fitted to their widths, the comment taken as it is; missing fields are empty.
    static QsoRecord fromFields(const std::vector<std::string>& fields);
    std::vector<std::string> fields() const;
    std::string toLine() const;  // the log line without CR LF
    static QsoRecord fromLine(std::string_view line);

    friend bool operator==(const QsoRecord&, const QsoRecord&) = default;
};

// Special comment values other parts of the program test.
inline constexpr std::string_view kCommentDupe = "DUPE";
inline constexpr std::string_view kCommentNonMember = "NCV";
inline constexpr std::string_view kCommentBonus = "BNCV";

}  // namespace keybook
