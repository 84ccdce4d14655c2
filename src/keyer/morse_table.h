#pragma once
// The Morse table: one upper-case Windows-1252 character to its pattern. Every pattern
// character lasts one unit: "1" key down, "0" key up, and the closing "x" key up as well.
// Each pattern ends in "000x", so 4 units of key-up follow every character; the space adds 8.

#include <string_view>

namespace keybook {

// The pattern for a character, looked up after upper-casing ("a" finds "A", "ø" finds "Ø");
// empty for a character the table does not hold.
std::string_view morsePattern(unsigned char ch);

// The number of entries, for the tests that walk the table.
inline constexpr int kMorseTableSize = 44;

}  // namespace keybook
