#include "score/counters.h"

#include <limits>

#include "logbook/qso_record.h"

namespace keybook {
namespace {

bool increment(int16_t& counter) {
    if (counter == std::numeric_limits<int16_t>::max()) return false;
    ++counter;
    return true;
}

}  // namespace

int bandColumnOf(std::string_view band) {
    static constexpr std::string_view kCodes[] = {"160", "80 ", "40 ", "20 ",
                                                  "15 ", "10 ", "6  ", "UV "};
    std::string fitted = fitField(band, 3);
    for (int i = 0; i < kBandColumns; ++i)
        if (fitted == kCodes[i]) return i;
    if (fitted == "2  ") return static_cast<int>(BandColumn::UV);
    return -1;
}

int modeRowOf(std::string_view mode) {
    std::string fitted = fitField(mode, 3);
    if (fitted == "CW ") return static_cast<int>(ModeRow::CW);
    if (fitted == "PHN") return static_cast<int>(ModeRow::PHN);
    if (fitted == "DIG") return static_cast<int>(ModeRow::DIG);
    return -1;
}

int countContact(Counters& c, std::string_view band, std::string_view mode) {
    int b = bandColumnOf(band);
    int m = modeRowOf(mode);
    if (b < 0 || m < 0) return 0;
    int overflows = 0;
    overflows += !increment(c.cell[b][m]);
    overflows += !increment(c.bandTotal[b]);
    overflows += !increment(c.modeTotal[m]);
    return overflows;
}

bool setTotal(Counters& c) {
    long sum = long{c.ctot()} + c.dtot() + c.ptot();
    if (sum > std::numeric_limits<int16_t>::max()) return false;
    c.ttot = static_cast<int16_t>(sum);
    return true;
}

std::string signPlace(long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

long clockScore(const Counters& c) {
    return (long{c.ctot()} + c.ptot() + c.dtot()) * (long{c.chptot} + c.ochptot + c.dchptot);
}

long perModeScore(const Counters& c) {
    return long{c.ctot()} * c.ochptot + long{c.ptot()} * c.chptot + long{c.dtot()} * c.dchptot;
}

}  // namespace keybook
