/*
 * Converts between the band and mode tables and the forms values arrive in: log codes with stray
 * blanks, dial frequencies in hertz, and rig mode names. It also formats a frequency in kilohertz
 * for display.
 */
#include "logbook/band_mode.h"

namespace keybook {
namespace {

// Only spaces are trimmed, so a tab around a code leaves it unmatched.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<Band> bandOfCode(std::string_view code) {
    code = trimmed(code);
    if (code == "UV") return Band::b2;
    for (const BandDef& b : kBandDefs)
        if (code == b.chooser) return b.band;
    return std::nullopt;
}

std::optional<Mode> modeOfCode(std::string_view code) {
    code = trimmed(code);
    for (const ModeDef& m : kModeDefs)
        if (code == m.chooser) return m.mode;
    return std::nullopt;
}

// Both edges count as inside the band: 14,350,000 Hz is 20 m, while 14,350,001 Hz is no band.
std::optional<Band> bandOfFrequency(long long hertz) {
    for (const BandDef& b : kBandDefs)
        if (hertz >= b.lowKhz * 1000LL && hertz <= b.highKhz * 1000LL) return b.band;
    return std::nullopt;
}

std::optional<Mode> modeOfRigMode(std::string_view m) {
    // The rig's name must match exactly in upper case, except that any name beginning with "PKT"
    // counts as digital.
    if (m == "CW" || m == "CWR") return Mode::Cw;
    // Voice, whatever the sideband, filter width or synchronous detector.
    for (std::string_view voice : {"USB", "LSB", "AM", "FM", "WFM", "AMS", "SAM", "SAL", "SAH",
                                   "DSB", "FMN", "AMN", "ECSSUSB", "ECSSLSB"})
        if (m == voice) return Mode::Phone;
    // Keyboard and sound-card modes: RTTY and everything a rig runs as packet (data) mode.
    if (m == "RTTY" || m == "RTTYR" || m.starts_with("PKT") || m == "FAX" || m == "C4FM" ||
        m == "DSTAR" || m == "PSK" || m == "PSKR")
        return Mode::Digital;
    return std::nullopt;
}

std::string rigModeFor(Mode mode, long long hertz) {
    if (mode == Mode::Cw) return "CW";
    if (mode == Mode::Digital) return "PKTUSB";
    // For phone, the sideband follows the frequency: 7,200,000 Hz gives LSB and 14,250,000 Hz
    // gives USB.
    return hertz < 10'000'000 ? "LSB" : "USB";
}

std::string kilohertzText(long long hertz) {
    // Rounds half up to 100 Hz, then splits into whole kilohertz and one decimal. For example,
    // 14,025,049 Hz gives 140250 tenths, "14025" becomes "14,025" as commas go in every three
    // digits from the right, and ".0" is added.
    const long long tenths = (hertz + 50) / 100;  // to the nearest 100 Hz
    std::string whole = std::to_string(tenths / 10);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return whole + "." + std::to_string(tenths % 10);
}

}  // namespace keybook
