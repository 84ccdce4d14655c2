#pragma once
// The bands and modes of the contest in one place: the text the choosers show (and the log
// stores, fitted to three characters), the names the exports use, and where each band lies
// on the dial, so rig control can tell the band from a frequency.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keybook {

struct BandDef {
    std::string_view chooser;   // the band chooser's text, and the record's code trimmed
    std::string_view cabrillo;  // the frequency field of a Cabrillo QSO line
    std::string_view adif;      // ADIF BAND
    long lowKhz, highKhz;       // the band's edges, both inside it
    long cwStartKhz, phoneStartKhz;  // where a band chosen by hand puts a rig
};

// In the band chooser's order: its index is the position here.
inline constexpr std::array<BandDef, 8> kBandDefs{{
    {"160", "1800", "160m", 1800, 2000, 1810, 1850},
    {"80", "3500", "80m", 3500, 4000, 3525, 3850},
    {"40", "7000", "40m", 7000, 7300, 7025, 7200},
    {"20", "14000", "20m", 14000, 14350, 14025, 14250},
    {"15", "21000", "15m", 21000, 21450, 21025, 21300},
    {"10", "28000", "10m", 28000, 29700, 28025, 28400},
    {"6", "50", "6m", 50000, 54000, 50090, 50150},
    {"2", "144", "2m", 144000, 148000, 144050, 144200},
}};

struct ModeDef {
    std::string_view chooser;   // the mode chooser's text, and the record's code trimmed
    std::string_view cabrillo;  // CW, PH, DG
};

// In the mode chooser's order.
inline constexpr std::array<ModeDef, 3> kModeDefs{{{"PHN", "PH"}, {"CW", "CW"}, {"DIG", "DG"}}};
inline constexpr int kModePhoneIndex = 0;
inline constexpr int kModeCwIndex = 1;
inline constexpr int kModeDigitalIndex = 2;

// The band chooser's index of a dial frequency, or nothing outside every band.
std::optional<int> bandOfFrequency(long long hertz);

// The mode chooser's index of a rig's mode as Hamlib names it ("USB", "CWR", "PKTUSB"), or
// nothing for a mode the contest does not count.
std::optional<int> modeOfRigMode(std::string_view rigMode);

// The rig mode that puts a rig into a chooser's mode: the voice sideband by the convention
// (lower below 10 MHz), CW, and the data mode sound-card programs use.
std::string rigModeFor(int modeIndex, long long hertz);

// A dial frequency in kilohertz with one decimal and thousands separated: "14,025.0".
std::string kilohertzText(long long hertz);

}  // namespace keybook
