/*
 * Maps band and mode codes to grid positions, adds contacts to the counters with saturating 16-bit
 * steps, sums the all-contacts total, and computes the two scores in long. countContact relies on
 * bandColumnOf and modeRowOf.
 */
#include "score/counters.h"

#include <limits>

#include "logbook/band_mode.h"
#include "logbook/qso_record.h"

namespace keybook {
namespace {

// Saturates: a counter already at 32,767 stays there and false is returned, so it never wraps
// negative.
bool increment(int16_t& counter) {
    if (counter == std::numeric_limits<int16_t>::max()) return false;
    ++counter;
    return true;
}

}  // namespace

int bandColumnOf(std::string_view band) {
    const std::optional<Band> b = bandOfCode(fitField(band, 3));
    return b ? def(*b).counterColumn : -1;
}

int modeRowOf(std::string_view mode) {
    const std::optional<Mode> m = modeOfCode(fitField(mode, 3));
    return m ? def(*m).counterRow : -1;
}

int countContact(Counters& c, std::string_view band, std::string_view mode) {
    int b = bandColumnOf(band);
    int m = modeRowOf(mode);
    if (b < 0 || m < 0) return 0;
    int overflows = 0;
    // All three increments are tried even after one overflows, so the result runs from 0 to 3.
    overflows += !increment(c.cell[b][m]);
    overflows += !increment(c.bandTotal[b]);
    overflows += !increment(c.modeTotal[m]);
    return overflows;
}

bool setTotal(Counters& c) {
    // Summed in long so that, say, 30,000 + 3,000 is seen as too big before anything is cast to 16
    // bits.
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
