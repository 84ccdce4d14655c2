#pragma once
// The bands and modes of the contest in one place: the text the choosers show, the code the
// log stores, the counter grid's column and row, the names the exports use, and where each
// band lies on the dial. The choosers, the counters, the exports and rig control all read
// these two tables; a new band is one line in kBandDefs.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace keybook {

// In the band chooser's order.
enum class Band { b160, b80, b40, b20, b15, b10, b6, b2 };
// In the mode chooser's order.
enum class Mode { Phone, Cw, Digital };

struct BandDef {
    Band band;
    std::string_view chooser;   // the band chooser's text, and the record's code trimmed
    int counterColumn;          // the counter grid's column (2 m counts under U/V)
    std::string_view cabrillo;  // the frequency field of a Cabrillo QSO line
    std::string_view adif;      // ADIF BAND
    long lowKhz, highKhz;       // the band's edges, both inside it
    long cwStartKhz, phoneStartKhz;  // where a band chosen by hand puts a rig
};

inline constexpr std::array<BandDef, 8> kBandDefs{{
    {Band::b160, "160", 0, "1800", "160m", 1800, 2000, 1810, 1850},
    {Band::b80, "80", 1, "3500", "80m", 3500, 4000, 3525, 3850},
    {Band::b40, "40", 2, "7000", "40m", 7000, 7300, 7025, 7200},
    {Band::b20, "20", 3, "14000", "20m", 14000, 14350, 14025, 14250},
    {Band::b15, "15", 4, "21000", "15m", 21000, 21450, 21025, 21300},
    {Band::b10, "10", 5, "28000", "10m", 28000, 29700, 28025, 28400},
    {Band::b6, "6", 6, "50", "6m", 50000, 54000, 50090, 50150},
    {Band::b2, "2", 7, "144", "2m", 144000, 148000, 144050, 144200},
}};

struct ModeDef {
    Mode mode;
    std::string_view chooser;   // the mode chooser's text, and the record's code trimmed
    int counterRow;             // the counter grid's row: CW, PHN, DIG
    std::string_view cabrillo;  // CW, PH, DG
    std::string_view cabrilloCategory;  // CATEGORY-MODE when the log holds this mode alone
    std::string_view adif;      // ADIF MODE; empty: the operator names the digital mode
};

inline constexpr std::array<ModeDef, 3> kModeDefs{{
    {Mode::Phone, "PHN", 1, "PH", "SSB", "SSB"},
    {Mode::Cw, "CW", 0, "CW", "CW", "CW"},
    {Mode::Digital, "DIG", 2, "DG", "DIGI", ""},
}};

inline const BandDef& def(Band b) { return kBandDefs[static_cast<std::size_t>(b)]; }
inline const ModeDef& def(Mode m) { return kModeDefs[static_cast<std::size_t>(m)]; }

// The band of a chooser text or a record's code, blanks around it ignored ("20 " is 20 m).
// "UV", the counter grid's name for 2 m, is read as 2 m too: older logs may hold it.
std::optional<Band> bandOfCode(std::string_view code);
// The mode of a chooser text or a record's code ("CW " is CW).
std::optional<Mode> modeOfCode(std::string_view code);

// The band of a dial frequency, or nothing outside every band.
std::optional<Band> bandOfFrequency(long long hertz);

// The mode of a rig's mode as Hamlib names it ("USB", "CWR", "PKTUSB"), or nothing for a
// mode the contest does not count.
std::optional<Mode> modeOfRigMode(std::string_view rigMode);

// The rig mode that puts a rig into a contest mode: the voice sideband by the convention
// (lower below 10 MHz), CW, and the data mode sound-card programs use.
std::string rigModeFor(Mode, long long hertz);

// A dial frequency in kilohertz with one decimal and thousands separated: "14,025.0".
std::string kilohertzText(long long hertz);

}  // namespace keybook
