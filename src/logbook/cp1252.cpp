/*
 * Converts between Windows-1252 bytes and Unicode. Bytes below 0x80 and from 0xA0 up equal their
 * code points, and bytes 0x80..0x9F go through one lookup table used in both directions. UTF-8 is
 * written with at most three bytes per character and read by a lenient decoder that turns anything
 * unmappable into '?'.
 */
#include "logbook/cp1252.h"

#include <array>

namespace keybook {
namespace {

// 0x80..0x9F are the only bytes that differ from Latin-1; 0 marks the five unused ones.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char32_t cp = kHighControls[byte - 0x80];
        return cp ? cp : char32_t{byte};  // unused bytes pass through as C1 controls
    }
    return byte;
}

std::optional<unsigned char> unicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    // A code point 0x80..0x9F maps back to its own byte only where the table holds 0, matching
    // cp1252ToUnicode so that those bytes round-trip.
    if (cp >= 0x80 && cp <= 0x9F && kHighControls[cp - 0x80] == 0)
        return static_cast<unsigned char>(cp);
    return std::nullopt;
}

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets how many continuation bytes follow: 0xC0..0xDF means one, 0xE0..0xEF
        // two, and 0xF0 and up three.
        int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        if (lead >= 0x80 && lead < 0xC0) extra = 0;  // stray continuation byte
        // 0x3F >> extra keeps only the lead's payload bits. For 0xC3 followed by 0xA9, 0xC3 & 0x1F
        // = 3, and (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut short by the end of the input is decoded from the bytes present, and i
        // then moves past the end, which ends the loop.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        auto byte = (lead >= 0x80 && lead < 0xC0) ? std::nullopt : unicodeToCp1252(cp);
        out += static_cast<char>(byte.value_or('?'));
    }
    return out;
}

}  // namespace keybook

namespace keybook {

unsigned char toUpperCp1252(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0xF7 is excluded and returned unchanged. Every other byte from 0xE0 to 0xFE moves down by
    // 32; for example, 0xE9 becomes 0xC9.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        case 0xFF: return 0x9F;  // ÿ
        default: return c;
    }
}

}  // namespace keybook
