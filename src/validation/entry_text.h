#pragma once
// Small rules for the text of the entry boxes: what counts as a number, and how reports and
// chapter numbers are written with leading zeros.

#include <optional>
#include <string>
#include <string_view>

namespace keybook {

// A run of digits, perhaps with a sign, one decimal point and blanks around it. Any letter fails.
bool isNumericEntry(std::string_view text);
// The value of a numeric entry rounded to a whole number; nothing for other text.
std::optional<long> wholeNumberOf(std::string_view text);
// A whole number with at least `digits` digits (5 -> "05" or "005"); other text unchanged.
std::string withLeadingZeros(std::string_view text, int digits);

}  // namespace keybook
