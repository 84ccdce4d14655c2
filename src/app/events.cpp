// Where the window's events enter the core: each focus change, typed character, key, menu
// click and timer tick is handed to the handler named after its control and event.

#include "app/contact_editor.h"
#include "app/keybook.h"
#include "logbook/cp1252.h"
#include "logbook/qso_record.h"

namespace keybook {
namespace {

// Boxes whose text ends up in a data file.
bool feedsAFile(Control c) {
    switch (c) {
        case Control::txtCallsign: case Control::txtYears: case Control::txtRptRcv:
        case Control::txtChapter:  case Control::txtName:  case Control::txtComment:
        case Control::txtDate:     case Control::txtTime:  case Control::txtF1:
        case Control::txtF2:       case Control::txtF3:    case Control::txtF4:
        case Control::txtF5:       case Control::txtF6:    case Control::txtF7:
        case Control::txtF8:       case Control::txtF10:
            return true;
        default:
            return false;
    }
}

// The boxes of the contact being entered: typing in any of them means a station answered.
bool isEntryBox(Control c) {
    switch (c) {
        case Control::txtCallsign: case Control::txtYears: case Control::txtRptRcv:
        case Control::txtChapter:  case Control::txtName:  case Control::txtComment:
        case Control::txtDate:     case Control::txtTime:
            return true;
        default:
            return false;
    }
}

}  // namespace

void Keybook::gotFocus(Control c) {
    switch (c) {
        case Control::txtYears: txtYears_GotFocus(); break;
        case Control::txtChapter: txtChapter_GotFocus(); break;
        case Control::txtName: txtName_GotFocus(); break;
        case Control::txtDate: txtDate_GotFocus(); break;
        case Control::txtTime: txtTime_GotFocus(); break;
        default: break;
    }
}

void Keybook::lostFocus(Control c) {
    switch (c) {
        case Control::txtCallsign: txtCallsign_LostFocus(); break;
        case Control::txtYears: txtYears_LostFocus(); break;
        case Control::txtChapter: txtChapter_LostFocus(); break;
        case Control::cboMode: cboMode_LostFocus(); break;
        default: break;
    }
}

int Keybook::keyPress(Control c, int code) {
    if (code == '"' && feedsAFile(c)) {
        // Written unescaped, a double quote would cut the record short when it is read back.
        win_.beep();
        return 0;
    }
    if (isEntryBox(c)) stopAutoCq();  // a station answered
    switch (c) {
        case Control::txtCallsign: return txtCallsign_KeyPress(code);
        case Control::txtYears:
        case Control::txtName: return toUpperCp1252(static_cast<unsigned char>(code));
        default: return code;
    }
}

void Keybook::keyUp(Control c, int) {
    if (c == Control::txtYears) txtYears_KeyUp();
    if (c == Control::txtChapter) txtChapter_KeyUp();
}

void Keybook::Form_KeyDown(int keyCode, int) {
    if (keyerKeyDown(keyCode)) return;
    if (keyCode == key::kInsert) logContact();
}

void Keybook::Form_KeyUp(int keyCode, int) {
    if (keyerKeyUp(keyCode)) return;
    if (keyCode == key::kF12 && win_.text(Control::txtComment) == kCommentNonMember) {
        win_.setText(Control::txtComment, kCommentBonus);
        win_.setVisible(Control::txtbonusclaim, false);
    }
}

void Keybook::menuClicked(Menu m) {
    switch (m) {
        case Menu::mnuShowLogin: mnuShowLogin_Click(); break;
        case Menu::mnuDelLogIn: mnuDelLogIn_Click(); break;
        case Menu::mnuExit: mnuExit_Click(); break;
        case Menu::mnuLog: mnuLog_Click(); break;
        case Menu::mnuCounters: mnuCounters_Click(); break;
        case Menu::mnuCountOn: CountFlag_ = "Yes"; break;
        case Menu::mnuCountOff: CountFlag_ = "No"; break;
        case Menu::mnuOFF: mnuOFF_Click(); break;
        case Menu::mnuON: mnuON_Click(); break;
        case Menu::mnupromptON: Prompt_ = "ON"; break;
        case Menu::mnupromptOFF: Prompt_ = "OFF"; break;
        case Menu::mnuRecount: mnuRecount_Click(); break;
        case Menu::mnuDeleteLog: mnuDeleteLog_Click(); break;
        case Menu::mnuClear: ClearInput(); break;
        case Menu::mnuResetMsg: mnuResetMsg_Click(); break;
        case Menu::mnuExplainCV: mnuExplainCV_Click(); break;
        case Menu::mnuToFile: mnuToFile_Click(); break;
        case Menu::mnuToCabrillo: mnuToCabrillo_Click(); break;
        case Menu::mnuToAdif: mnuToAdif_Click(); break;
        case Menu::mnuReviewLog: mnuReviewLog_Click(); break;
        case Menu::mnuSubmissionDetails: mnuSubmissionDetails_Click(); break;
        case Menu::mnuEditContacts: mnuEditContacts_Click(); break;
        case Menu::mnuHistFileAdd: mnuHistFileAdd_Click(); break;
        case Menu::mnuHistoryFileOn:
            HistoryFile_ = "On";
            dialogs_.notice("Search of the History File is turned ON");
            break;
        case Menu::mnuHistoryFileOff:
            HistoryFile_ = "Off";
            dialogs_.notice("Search of the History File is turned OFF");
            break;
        case Menu::mnuSearchHistory: mnuSearchHistory_Click(); break;
        case Menu::mnuSearchLog: mnuSearchLog_Click(); break;
        case Menu::mnuBandMode160: setBand(0); break;
        case Menu::mnuBandMode80: setBand(1); break;
        case Menu::mnuBandMode40: setBand(2); break;
        case Menu::mnuBandMode20: setBand(3); break;
        case Menu::mnuBandMode15: setBand(4); break;
        case Menu::mnuBandMode10: setBand(5); break;
        case Menu::mnuPhoneMode: chooseMode(0); break;
        case Menu::mnuCWMode: chooseMode(1); break;
        case Menu::mnuDigitalMode: chooseMode(2); break;
        case Menu::mnuRigSettings: mnuRigSettings_Click(); break;
        case Menu::mnuOpenDataFolder:
            // Corrections not yet saved belong to this folder's log.
            if (!editor_ || editor_->close()) app_.openDataFolder();
            break;
        default: keyerMenuClicked(m); break;
    }
}

void Keybook::timerTick(TimerId t) {
    switch (t) {
        case TimerId::Timer1: Timer1_Timer(); break;
        case TimerId::Timer2: Timer2_Timer(); break;
        case TimerId::Timer3: Timer3_Timer(); break;
        case TimerId::AutoCq: autoCqPauseEnded(); break;
    }
}

void Keybook::mnuExit_Click() {
    if (!dialogs_.askYesNo("Are you sure you want to Exit Keybook?", Icon::Question, "Keybook"))
        return;
    if (editor_ && !editor_->close()) return;  // a correction that could not be saved stays
    keyingPort_ = 0;
    keyer_.closePort();
    app_.endProgram();
}

}  // namespace keybook
