#pragma once
// Windows-1252, the one character set of every data file. The core keeps text as these
// bytes; the front end converts at its boundary with these two functions.

#include <optional>
#include <string>
#include <string_view>

namespace keybook {

char32_t cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or nothing when Windows-1252 has no such character.
std::optional<unsigned char> unicodeToCp1252(char32_t codePoint);

std::string cp1252ToUtf8(std::string_view bytes);
// Characters Windows-1252 cannot hold become '?'.
std::string utf8ToCp1252(std::string_view utf8);

inline constexpr unsigned char kSlashedZero = 0xD8;  // Ø

}  // namespace keybook

namespace keybook {
// Upper case within Windows-1252 (a-z, the accented small letters, š œ ž ÿ).
unsigned char toUpperCp1252(unsigned char byte);
}  // namespace keybook
