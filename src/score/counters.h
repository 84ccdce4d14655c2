#pragma once
// The 39 running counts: contacts per band and mode, their band and mode totals, all
// contacts, and chapters worked per mode. They are signed 16-bit as they always were; a
// count that would pass 32,767 stays there and the increment is reported as an overflow.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace keybook {

enum class BandColumn { b160, b80, b40, b20, b15, b10, b6, UV };
enum class ModeRow { CW, PHN, DIG };
inline constexpr int kBandColumns = 8;
inline constexpr int kModeRows = 3;

struct Counters {
    std::array<std::array<int16_t, kModeRows>, kBandColumns> cell{};  // c160, p160, d160, ...
    std::array<int16_t, kBandColumns> bandTotal{};                    // t160 ... tuv
    std::array<int16_t, kModeRows> modeTotal{};                       // ctot, ptot, dtot
    int16_t ttot = 0;
    int16_t chptot = 0, ochptot = 0, dchptot = 0;

    int16_t ctot() const { return modeTotal[0]; }
    int16_t ptot() const { return modeTotal[1]; }
    int16_t dtot() const { return modeTotal[2]; }
    int16_t at(BandColumn b, ModeRow m) const {
        return cell[static_cast<int>(b)][static_cast<int>(m)];
    }
    int16_t total(BandColumn b) const { return bandTotal[static_cast<int>(b)]; }

    friend bool operator==(const Counters&, const Counters&) = default;
};

// The grid column of a three-character band code, or -1 for a band that is counted nowhere.
// Band "2" (the 2 m choice of the band list) counts in the U/V column with "UV".
int bandColumnOf(std::string_view band3);
// The row of a three-character mode code, or -1.
int modeRowOf(std::string_view mode3);

// Adds one contact: its cell, its band total and its mode total. A pair of codes that
// matches no band or mode changes nothing. Returns how many increments overflowed.
int countContact(Counters&, std::string_view band, std::string_view mode);
// ttot = ctot + dtot + ptot; returns false (ttot unchanged) when the sum passes 32,767.
bool setTotal(Counters&);

// " 0", " 12", "-3": one blank in place of the sign.
std::string signPlace(long value);

// The clock rule: all contacts times all chapters. The per-mode rule: each mode's contacts
// times its chapters, summed. Computed wide, so the score box never shows a wrapped number.
long clockScore(const Counters&);
long perModeScore(const Counters&);

}  // namespace keybook
