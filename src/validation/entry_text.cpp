/*
 * Decides what entry text counts as a number, reads its rounded value, and writes whole numbers
 * with leading zeros. withLeadingZeros relies on wholeNumberOf, which relies on isNumericEntry for
 * anything other than plain digits.
 */
#include "validation/entry_text.h"

#include <cmath>
#include <cstdlib>

namespace keybook {

bool isNumericEntry(std::string_view text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    std::size_t last = text.find_last_not_of(' ');
    // Only blanks are trimmed, so tabs or other spaces fail the digit test below.
    text = text.substr(first, last - first + 1);
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    bool digit = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    // A sign or a point alone, such as "+" or ".", is not a number.
    return digit;
}

std::optional<long> wholeNumberOf(std::string_view text) {
    // Most values are a few plain digits (a chapter, a report): read without strtod, which
    // a recount would otherwise call some hundred thousand times.
    if (!text.empty() && text.size() <= 9 &&
        text.find_first_not_of("0123456789") == std::string_view::npos) {
        // At most nine digits stay below 1,000,000,000 and fit any long.
        long value = 0;
        for (char c : text) value = value * 10 + (c - '0');
        return value;
    }
    // Texts longer than 30 characters and values above 1e9 give nothing.
    if (!isNumericEntry(text) || text.size() > 30) return std::nullopt;
    double value = std::strtod(std::string(text).c_str(), nullptr);
    if (std::abs(value) > 1e9) return std::nullopt;
    // Halves round away from zero: "2.5" gives 3 and "-2.5" gives -3.
    return std::lround(value);
}

std::string withLeadingZeros(std::string_view text, int digits) {
    std::optional<long> value = wholeNumberOf(text);
    if (!value) return std::string(text);
    // The sign is put back after padding: "-5" with 3 digits gives "-005", and "7.6" with 2 gives
    // "08".
    std::string magnitude = std::to_string(std::labs(*value));
    if (static_cast<int>(magnitude.size()) < digits)
        magnitude.insert(0, digits - magnitude.size(), '0');
    return *value < 0 ? "-" + magnitude : magnitude;
}

}  // namespace keybook
