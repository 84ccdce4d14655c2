/*
 * Maps the counter grid's rows and columns to their boxes and fills those boxes from a Counters
 * value. showCounterGrid writes each mode row band by band, then that row's total, then the
 * band-totals row and the grand total in the corner.
 */
#include "app/views/counter_grid.h"

namespace keybook {

Control counterCell(int row, int column) {
    using C = Control;
    // Rows run CW, PHN, DIG, TOT and columns run the bands from 160 to U/V, then the total.
    // Nothing checks the indices, so row must be 0 to 3 and column 0 to kBandColumns.
    static constexpr C kCells[4][kBandColumns + 1] = {
        {C::txt160CW, C::txt80CW, C::txt40CW, C::txt20CW, C::txt15CW, C::txt10CW, C::txt6CW,
         C::txtUVCW, C::txtTOTCW},
        {C::txt160PHN, C::txt80PHN, C::txt40PHN, C::txt20PHN, C::txt15PHN, C::txt10PHN,
         C::txt6PHN, C::txtUVPHN, C::txtTOTPHN},
        {C::txt160DIG, C::txt80DIG, C::txt40DIG, C::txt20DIG, C::txt15DIG, C::txt10DIG,
         C::txt6DIG, C::txtUVDIG, C::txtTOTDIG},
        {C::txt160TOT, C::txt80TOT, C::txt40TOT, C::txt20TOT, C::txt15TOT, C::txt10TOT,
         C::txt6TOT, C::txtUVTOT, C::txtTOTTOT},
    };
    return kCells[row][column];
}

void showCounterGrid(Window& win, const Counters& c) {
    for (int row = 0; row < kModeRows; ++row) {
        for (int band = 0; band < kBandColumns; ++band)
            win.setText(counterCell(row, band), signPlace(c.cell[band][row]));
        win.setText(counterCell(row, kBandColumns), signPlace(c.modeTotal[row]));
    }
    for (int band = 0; band < kBandColumns; ++band)
        win.setText(counterCell(kModeRows, band), signPlace(c.bandTotal[band]));
    win.setText(counterCell(kModeRows, kBandColumns), signPlace(c.ttot));
}

}  // namespace keybook
