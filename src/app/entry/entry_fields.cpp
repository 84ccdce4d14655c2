// The rules of the entry boxes while they are typed into, entered and left, and the menu
// commands that switch band and mode.

#include "app/keybook.h"
#include "contest/field_rules.h"
#include "logbook/cp1252.h"
#include "validation/call_plausibility.h"
#include "validation/entry_text.h"

namespace keybook {

int Keybook::txtCallsign_KeyPress(int code) {
    if (code == key::kEnter) {
        dialogs_.notice("You must press TAB to change Input Boxes");
        return 0;
    }
    return typedCharacter(Field::Call, code);
}

void Keybook::txtYears_GotFocus() {
    win_.setMenuEnabled(Menu::mnuClear, true);
    if (!isPlausibleCall(win_.text(Control::txtCallsign))) {
        tell("Invalid Callsign");
        if (fastEntry_)
            keepToFix(Control::txtCallsign);  // the call stays to be corrected
        else
            ClearInput();
        return;
    }
    const std::string report = win_.mode() == Mode::Phone ? "59" : "599";
    for (Control box : {Control::txtYears, Control::txtRptRcv}) {
        win_.setText(box, report);
        win_.select(box, 0, static_cast<int>(report.size()));
    }
}

void Keybook::refuseNonNumeric(Control box) {
    tell("Invalid Entry");
    if (fastEntry_) {
        keepToFix(box);
        return;
    }
    win_.setText(box, "");
    win_.setFocus(box);
}

void Keybook::txtYears_KeyUp() {
    const std::string text = win_.text(Control::txtYears);
    if (text.empty()) return;
    varNumYrs_ = text;
    if (!isNumericEntry(varNumYrs_)) refuseNonNumeric(Control::txtYears);
}

void Keybook::txtYears_LostFocus() {
    const std::string text = win_.text(Control::txtYears);
    if (!text.empty()) win_.setText(Control::txtYears, withLeadingZeros(text, 2));
}

void Keybook::txtChapter_GotFocus() {
    // Clear stays off until the chapter check has run, so the entry cannot be half-cleared
    // while the check's flags are pending.
    win_.setMenuEnabled(Menu::mnuClear, false);
    entry_.chpfocck = "yes";
}

void Keybook::txtChapter_KeyUp() {
    const std::string text = win_.text(Control::txtChapter);
    if (!text.empty() && !isNumericEntry(text)) refuseNonNumeric(Control::txtChapter);
}

void Keybook::txtName_GotFocus() {
    // With the rig connected the choosers follow the dial: nothing to remind of.
    if (Prompt_ == "ON" && !rig_.rigConnected()) win_.setTimer(TimerId::Timer3, true, 500);
}

void Keybook::txtDate_GotFocus() { win_.select(Control::txtDate, 0, 20); }

void Keybook::txtTime_GotFocus() { win_.select(Control::txtTime, 3, 4); }

void Keybook::showChapterSet(bool digital) {
    for (Control c : {Control::lstDigChapsWrk, Control::labDigitalChapsWrked,
                      Control::lblDigChapWrk, Control::txtDigChapTot})
        win_.setVisible(c, digital);
    for (Control c : {Control::lstCWChapswrked, Control::lblCWChapTot, Control::lblCWChapsWrk,
                      Control::txtOChptot})
        win_.setVisible(c, !digital);
}

void Keybook::cboMode_LostFocus() { showChapterSet(win_.mode() == Mode::Digital); }

void Keybook::chooseBand(Band band) {
    win_.setBand(band);
    rig_.tuneRigTo(band);
    bandOrModeChanged();
}

void Keybook::showMode(Mode mode) {
    win_.setMode(mode);
    showChapterSet(mode == Mode::Digital);
    bandOrModeChanged();
}

// A DUPE confirmed for the band and mode the call was checked on says nothing about another:
// it goes at once, and Insert asks the dupe question again for the band and mode of then.
void Keybook::bandOrModeChanged() {
    if (!entry_.checked || !entry_.dupe) return;
    if (entry_.checked->band == win_.band() && entry_.checked->mode == win_.mode()) return;
    const std::string before = entry_.derivedComment();
    entry_.dupe = false;
    entry_.askDupeAgain = true;
    takeDerivedComment(before);
    win_.showStatus("Band or mode changed: Insert asks again whether " + entry_.checked->call +
                    " is a dupe here.");
}

// A band or mode picked in the chooser itself is a choice by hand like the menu's: the rig
// goes there too, or its next reading would put the chooser back while the radio stays.
void Keybook::cboBand_Click() {
    rig_.tuneRigTo(win_.band());
    bandOrModeChanged();
}

void Keybook::cboMode_Click() { chooseMode(win_.mode()); }

void Keybook::chooseMode(Mode mode) {
    showMode(mode);
    rig_.setRigMode(mode);
}

void Keybook::choicePicked(Control c) {
    if (c == Control::cboBand) cboBand_Click();
    if (c == Control::cboMode) cboMode_Click();
}

}  // namespace keybook
