// Where the window's events enter the core: each focus change, typed character, key, menu
// click and timer tick is handed to the handler named after its control and event.

#include "app/edit/contact_editor.h"
#include "app/entry/entry_boxes.h"
#include "contest/field_rules.h"
#include "app/keybook.h"
#include "logbook/cp1252.h"
#include "logbook/qso_record.h"

namespace keybook {
namespace {

// The CW message boxes, whose text is written to CWBuffRecord.txt.
bool isCwMemory(Control c) {
    // Only the boxes listed here count; every other control, the contact boxes included, gets
    // false.
    switch (c) {
        case Control::txtF1: case Control::txtF2: case Control::txtF3: case Control::txtF4:
        case Control::txtF5: case Control::txtF6: case Control::txtF7: case Control::txtF8:
        case Control::txtF10:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Five boxes have a focus-gained handler; focus reaching any other control does nothing.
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

// Only these four controls react to losing focus; the rest fall through to the default and are
// ignored.
void Keybook::lostFocus(Control c) {
    switch (c) {
        case Control::txtCallsign: txtCallsign_LostFocus(); break;
        case Control::txtYears: txtYears_LostFocus(); break;
        case Control::txtChapter: txtChapter_LostFocus(); break;
        case Control::cboMode: cboMode_LostFocus(); break;
        default: break;
    }
}

// Returns the character the box should keep, or 0 to drop it. Auto-CQ stops first, so even an
// Enter taken by Fast Entry halts it. That Enter is dropped silently, returning 0 without a beep,
// while a 0 from the checks below beeps. For example, a double quote typed into txtF3 becomes 0
// and beeps, but the same key in a box that is neither a contact field nor a CW memory passes
// through unchanged.
int Keybook::keyPress(Control c, int code) {
    const std::optional<Field> field = fieldOfBox(c);
    if (field) keying_.stopAutoCq();  // typing in any box of the contact: a station answered
    if (field && fastEntry_ && code == key::kEnter) {
        fastEnter(c);
        return 0;
    }
    // Without Fast Entry, Enter in the call box goes to its own handler, whose return value is
    // used as is, with no beep from here.
    if (c == Control::txtCallsign && code == key::kEnter) return txtCallsign_KeyPress(code);
    // Even a key refused below clears the claim, since this runs before the character is checked.
    if (c == Control::txtChapter) entry_.bonusClaimed = false;  // a chapter typed anew claims nothing yet
    // Written unescaped, a double quote would cut a record or a message short when read back.
    const int typed = field ? typedCharacter(*field, code) : isCwMemory(c) && code == '"' ? 0 : code;
    if (typed == 0) win_.beep();
    return typed;
}

void Keybook::keyUp(Control c, int) {
    if (c == Control::txtYears) txtYears_KeyUp();
    if (c == Control::txtChapter) txtChapter_KeyUp();
}

// The keyer sees each key first; Insert logs the contact only when the keyer did not take the key.
void Keybook::Form_KeyDown(int keyCode, int) {
    if (keying_.keyDown(keyCode)) return;
    if (keyCode == key::kInsert) logContact();
}

// In Fast Entry, Escape goes to fastEscape before the keyer is asked, so the keyer never receives
// that key.
void Keybook::Form_KeyUp(int keyCode, int) {
    if (fastEntry_ && keyCode == key::kEscape) {
        fastEscape();
        return;
    }
    if (keying_.keyUp(keyCode)) return;
    // F12 acts only while the comment box shows the non-member text. The box then shows the bonus
    // text and txtbonusclaim is hidden, whether or not the claim itself is recorded below.
    if (keyCode == key::kF12 && win_.text(Control::txtComment) == kCommentNonMember) {
        // The claim belongs to the checked 000 and stays with it when the box is passed again.
        if (entry_.chapterComment == kCommentNonMember) {
            entry_.bonusClaimed = true;
            entry_.chapterComment = kCommentBonus;
        }
        win_.setText(Control::txtComment, kCommentBonus);
        win_.setVisible(Control::txtbonusclaim, false);
    }
}

// Counting, prompt and history-search flags are set here directly, and the History File switches
// also report the change. Any item without a case here goes to keying_.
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
        case Menu::mnuCrossCheck: mnuCrossCheck_Click(); break;
        case Menu::mnuEditContacts: mnuEditContacts_Click(); break;
        case Menu::mnuFastEntry: mnuFastEntry_Click(); break;
        case Menu::mnuStartPractice: practice_.mnuStartPractice_Click(); break;
        case Menu::mnuEndPractice: practice_.mnuEndPractice_Click(); break;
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
        case Menu::mnuBandMode160: chooseBand(Band::b160); break;
        case Menu::mnuBandMode80: chooseBand(Band::b80); break;
        case Menu::mnuBandMode40: chooseBand(Band::b40); break;
        case Menu::mnuBandMode20: chooseBand(Band::b20); break;
        case Menu::mnuBandMode15: chooseBand(Band::b15); break;
        case Menu::mnuBandMode10: chooseBand(Band::b10); break;
        case Menu::mnuPhoneMode: chooseMode(Mode::Phone); break;
        case Menu::mnuCWMode: chooseMode(Mode::Cw); break;
        case Menu::mnuDigitalMode: chooseMode(Mode::Digital); break;
        case Menu::mnuRigSettings: rig_.mnuRigSettings_Click(); break;
        case Menu::mnuOpenDataFolder:
            // Corrections not yet saved belong to this folder's log.
            if (!editor_ || editor_->close()) app_.openDataFolder();
            break;
        default: keying_.menuClicked(m); break;
    }
}

// The auto-CQ pause and practice timers go to their own parts; the three numbered timers go to
// this class's handlers.
void Keybook::timerTick(TimerId t) {
    switch (t) {
        case TimerId::Timer1: Timer1_Timer(); break;
        case TimerId::Timer2: Timer2_Timer(); break;
        case TimerId::Timer3: Timer3_Timer(); break;
        case TimerId::AutoCq: keying_.autoCqPauseEnded(); break;
        case TimerId::Practice: practice_.tick(); break;
    }
}

// The steps run in order: confirm, close the editor, release the keying port, then end. Refusing
// the question, or a correction that cannot be saved, leaves everything running, the port
// included.
void Keybook::mnuExit_Click() {
    if (!dialogs_.askYesNo("Are you sure you want to Exit Keybook?", Icon::Question, "Keybook"))
        return;
    if (editor_ && !editor_->close()) return;  // a correction that could not be saved stays
    keying_.releasePort();
    app_.endProgram();
}

}  // namespace keybook
