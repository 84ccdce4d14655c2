/*
 * Finds the on/off keying pattern for a Windows-1252 character. It upper-cases the character, then
 * scans a fixed table in order, and the first entry with that character supplies the pattern. The
 * slashed zero shares the digit zero's pattern, and the backslash shares the slash's.
 */
#include "keyer/morse_table.h"

#include <array>
#include <utility>

#include "logbook/cp1252.h"

namespace keybook {
namespace {

// In the order the lookup has always used; the first exact match wins.
constexpr std::array<std::pair<unsigned char, std::string_view>, kMorseTableSize> kTable = {{
    {' ', "0000000x"},
    {'A', "10111000x"},
    {'B', "111010101000x"},
    {'C', "11101011101000x"},
    {'D', "1110101000x"},
    {'E', "1000x"},
    {'F', "101011101000x"},
    {'G', "111011101000x"},
    {'H', "1010101000x"},
    {'I', "101000x"},
    {'J', "1011101110111000x"},
    {'K', "111010111000x"},
    {'L', "101110101000x"},
    {'M', "1110111000x"},
    {'N', "11101000x"},
    {'O', "11101110111000x"},
    {'P', "10111011101000x"},
    {'Q', "1110111010111000x"},
    {'R', "1011101000x"},
    {'S', "10101000x"},
    {'T', "111000x"},
    {'U', "1010111000x"},
    {'V', "101010111000x"},
    {'W', "101110111000x"},
    {'X', "11101010111000x"},
    {'Y', "1110101110111000x"},
    {'Z', "11101110101000x"},
    {'0', "1110111011101110111000x"},
    {kSlashedZero, "1110111011101110111000x"},
    {'1', "10111011101110111000x"},
    {'2', "101011101110111000x"},
    {'3', "1010101110111000x"},
    {'4', "10101010111000x"},
    {'5', "101010101000x"},
    {'6', "11101010101000x"},
    {'7', "1110111010101000x"},
    {'8', "111011101110101000x"},
    {'9', "11101110111011101000x"},
    {'.', "10111010111010111000x"},
    {',', "1110111010101110111000x"},
    {'?', "101011101110101000x"},
    {'/', "1110101011101000x"},
    // Keyboards without a handy slash: the backslash sends "/".
    {'\\', "1110101011101000x"},
    // The break sign -...-, not the six-element hyphen.
    {'-', "1110101010111000x"},
}};

}  // namespace

std::string_view morsePattern(unsigned char ch) {
    // Upper-casing first lets the table hold only capitals. For example, 'e' becomes 'E' and
    // returns "1000x", and a small ø (0xF8) becomes 0xD8, the slashed zero, so it keys as a zero.
    const unsigned char upper = toUpperCp1252(ch);
    for (const auto& [c, pattern] : kTable)
        if (c == upper) return pattern;
    // A character with no entry, such as '#', gets an empty view, which callers can test with
    // empty().
    return {};
}

}  // namespace keybook
