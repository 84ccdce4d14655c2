/*
 * Converts contacts to and from log lines: fromLine splits the line, fromFields pads or cuts the
 * nine fixed fields to kQsoFieldWidths, and toLine writes fields() through the shared quoted-line
 * writer.
 */
#include "logbook/qso_record.h"

#include "logbook/quoted_line.h"

namespace keybook {

std::string fitField(std::string_view text, std::size_t width) {
    // The text is cut first and then padded with blanks, so "K1ABC" in the 8-wide call field gains
    // three blanks and a 10-character text loses its last two.
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

std::string_view trimmedView(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    // An empty or all-blank text gives an empty view.
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string trimBlanks(std::string_view text) { return std::string(trimmedView(text)); }

QsoRecord QsoRecord::fromFields(const std::vector<std::string>& f) {
    auto at = [&](std::size_t i) { return i < f.size() ? std::string_view(f[i]) : std::string_view{}; };
    QsoRecord r;
    // These are in log-line order, matching kQsoFieldWidths index by index; the comment has no
    // width and is kept whole.
    std::string* fixed[] = {&r.call, &r.sentReport, &r.rcvReport, &r.chapter, &r.name,
                            &r.band, &r.mode,       &r.date,      &r.time};
    for (std::size_t i = 0; i < kQsoFieldWidths.size(); ++i)
        *fixed[i] = fitField(at(i), kQsoFieldWidths[i]);
    r.comment = std::string(at(9));
    return r;
}

std::vector<std::string> QsoRecord::fields() const {
    return {call, sentReport, rcvReport, chapter, name, band, mode, date, time, comment};
}

std::string QsoRecord::toLine() const { return formatQuotedLine(fields()); }

QsoRecord QsoRecord::fromLine(std::string_view line) { return fromFields(parseQuotedLine(line)); }

}  // namespace keybook
