#pragma once
// The counter grid's 36 cells: which box shows which counter.

#include "platform/window.h"
#include "score/counters.h"

namespace keybook {

// Rows CW, PHN, DIG, TOT; columns 160 ... U/V, then the totals column.
Control counterCell(int row, int column);
void showCounterGrid(Window&, const Counters&);

}  // namespace keybook
