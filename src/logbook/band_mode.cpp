#include "logbook/band_mode.h"

namespace keybook {

std::optional<int> bandOfFrequency(long long hertz) {
    for (std::size_t i = 0; i < kBandDefs.size(); ++i)
        if (hertz >= kBandDefs[i].lowKhz * 1000LL && hertz <= kBandDefs[i].highKhz * 1000LL)
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> modeOfRigMode(std::string_view m) {
    if (m == "CW" || m == "CWR") return kModeCwIndex;
    // Voice, whatever the sideband, filter width or synchronous detector.
    for (std::string_view voice : {"USB", "LSB", "AM", "FM", "WFM", "AMS", "SAM", "SAL", "SAH",
                                   "DSB", "FMN", "AMN", "ECSSUSB", "ECSSLSB"})
        if (m == voice) return kModePhoneIndex;
    // Keyboard and sound-card modes: RTTY and everything a rig runs as packet (data) mode.
    if (m == "RTTY" || m == "RTTYR" || m.starts_with("PKT") || m == "FAX" || m == "C4FM" ||
        m == "DSTAR" || m == "PSK" || m == "PSKR")
        return kModeDigitalIndex;
    return std::nullopt;
}

std::string rigModeFor(int modeIndex, long long hertz) {
    if (modeIndex == kModeCwIndex) return "CW";
    if (modeIndex == kModeDigitalIndex) return "PKTUSB";
    return hertz < 10'000'000 ? "LSB" : "USB";
}

std::string kilohertzText(long long hertz) {
    const long long tenths = (hertz + 50) / 100;  // to the nearest 100 Hz
    std::string whole = std::to_string(tenths / 10);
    for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(static_cast<std::size_t>(at), ",");
    return whole + "." + std::to_string(tenths % 10);
}

}  // namespace keybook
