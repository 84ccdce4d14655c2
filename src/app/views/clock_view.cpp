// The clock and score timers, the blink reminder, and the menu commands that switch between
// the clock and hand-typed date and time and between the views of the display area.

#include "app/views/counter_grid.h"
#include "app/keybook.h"
#include "logbook/utc_clock.h"

namespace keybook {
namespace {

// The plain text colour of the band and mode boxes; Timer3 compares against it to tell which phase
// of the blink is showing.
constexpr Rgb kWindowText{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kLightYellow{255, 255, 128};

}  // namespace

// The tick that runs while the clock drives the date and time; mnuON starts it and mnuOFF stops
// it. It fills the date and time boxes from the clock shifted by uHr_, then shows the score by the
// clock rule, then the rate.
void Keybook::Timer1_Timer() {
    const ClockText now = clockText(clock_.now(), uHr_);
    win_.setText(Control::txtDate, now.date);
    win_.setText(Control::txtTime, now.time);
    ShowScore(true);
    showRate();  // the minutes move on without a contact
}

// Runs instead of Timer1 while the date and time are typed by hand: the score is counted per mode,
// and the date and time boxes are left to the operator.
void Keybook::Timer2_Timer() { ShowScore(false); }

void Keybook::Timer3_Timer() {
    // Only cboBand's colour is tested, and both boxes get the same pair, so they always blink
    // together between red on green and black on light yellow.
    const bool plain = win_.textColor(Control::cboBand) == kWindowText;
    for (Control c : {Control::cboBand, Control::cboMode}) {
        if (plain) win_.setColors(c, kRed, kGreen);
        else win_.setColors(c, kWindowText, kLightYellow);
    }
}

// The three contact totals are copied from the grid's TOT-column boxes, not from counters_, so
// they show only what showCounterGrid last wrote there.
void Keybook::ShowScore(bool clockRule) {
    win_.setText(Control::txtTotPhnCts, win_.text(Control::txtTOTPHN));
    win_.setText(Control::txtTotCWcts, win_.text(Control::txtTOTCW));
    win_.setText(Control::TxtTotDigCont, win_.text(Control::txtTOTDIG));
    win_.setText(Control::txtTotScore,
                 std::to_string(clockRule ? clockScore(counters_) : perModeScore(counters_)));
    win_.setText(Control::txtTotChap, signPlace(counters_.chptot));
    win_.setText(Control::txtOChptot, signPlace(counters_.ochptot));
    win_.setText(Control::txtDigChapTot, signPlace(counters_.dchptot));
}

// Turns off the clock. The two timers swap, so only Timer2 runs; date and time go ahead of the
// call in the tab order and are emptied for typing; Clear is disabled.
void Keybook::mnuOFF_Click() {
    win_.setTimer(TimerId::Timer1, false, 1000);
    win_.setTimer(TimerId::Timer2, true, 1000);
    win_.setTabOrder({Control::txtDate, Control::txtTime, Control::txtCallsign, Control::txtYears,
                      Control::txtRptRcv, Control::txtChapter, Control::txtName,
                      Control::txtComment});
    win_.setMenuEnabled(Menu::mnuClear, false);
    win_.setText(Control::txtDate, "");
    win_.setText(Control::txtTime, "");
    win_.setFocus(Control::txtDate);
}

// Undoes mnuOFF_Click: Timer1 runs again, the call leads the tab order, and Clear is enabled. The
// hand-typed date and time are overwritten at the next tick.
void Keybook::mnuON_Click() {
    win_.setTimer(TimerId::Timer2, false, 1000);
    win_.setTimer(TimerId::Timer1, true, 1000);
    win_.setTabOrder({Control::txtCallsign, Control::txtYears, Control::txtRptRcv,
                      Control::txtChapter, Control::txtName, Control::txtComment});
    win_.setMenuEnabled(Menu::mnuClear, true);
    win_.setFocus(Control::txtCallsign);
}

void Keybook::mnuLog_Click() {
    win_.setVisible(Control::txtRecentLog, true);
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::frmCounters, false);
}

void Keybook::mnuCounters_Click() {
    win_.setVisible(Control::frmCounters, true);
    win_.setVisible(Control::txtPrevCon, false);
    win_.setVisible(Control::txtRecentLog, false);
}

// Value-initialises every counter to zero; the boxes keep their old text until the grid and score
// are shown again.
void Keybook::ZeroCounters() { counters_ = {}; }

}  // namespace keybook
