// Edit Contacts from the main window: opening the table, keeping it in step with Insert,
// following a saved correction with a recount, and the review's way into it.

#include "app/edit/contact_editor.h"
#include "app/failure_message.h"
#include "app/keybook.h"
#include "logbook/qso_record.h"

namespace keybook {

void Keybook::mnuEditContacts_Click() {
    if (!editor_) {
        dialogs_.notice("Edit Contacts is not available in this window.");
        return;
    }
    editor_->open();
}

// The log on disk was rewritten: everything counted from it is counted again, as Recount does,
// without its closing notice (the table says what was saved).
void Keybook::logRewritten() {
    indexCalls();
    if (!recount(true, false)) return;
    ShowScore(win_.isTimerRunning(TimerId::Timer1));
    try {
        DisplayLog();
    } catch (const KeybookError& e) {
        dialogs_.notice(failureMessage(kCheckFailureHead, e, kRecountOperation));
    }
}

void Keybook::listingLineChosen(int line) {
    if (!editor_ || line < 1 || static_cast<std::size_t>(line) > reviewListed_.size()) return;
    const ReviewFinding& f = reviewListed_[static_cast<std::size_t>(line) - 1];
    // Other views write into the same box without going through the review (the earlier
    // contacts of a call): only a line that still reads as the review wrote it opens anything.
    const std::string listing = win_.text(Control::txtPrevCon);
    LineCursor lines(listing);
    std::string_view shown;
    for (int i = 0; i <= line; ++i)
        if (!lines.next(shown)) return;
    if (shown != "  " + reviewLine(f)) return;
    if (!editor_->open()) return;
    if (!editor_->selectContact(f.record, f.date, f.time, f.call))
        dialogs_.notice(f.date + " " + f.time + "  " + f.call +
                        " is no longer in the log as the review listed it; run Review Log again.");
}

}  // namespace keybook
