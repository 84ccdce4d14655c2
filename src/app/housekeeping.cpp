// Commands that look after the session rather than a contact: deleting the log to start a
// new one, switching the start message back on, and claiming a bonus from the Task menu.

#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/quoted_line.h"

namespace keybook {

void Keybook::mnuDeleteLog_Click() {
    if (!dialogs_.askYesNo("Are you sure you want to Delete the QSOLOG  and associated files?",
                           Icon::Question))
        return;
    if (!dialogs_.askYesNo("Are you REALLY SURE you want to Delete the QSOLOG?  You will LOSE YOUR LOG!",
                           Icon::Question))
        return;
    for (std::string_view name : {files::kQsoLog, files::kChaptersPhone, files::kChaptersCw,
                                  files::kChaptersDigital, files::kBonusCalls}) {
        try {
            files_.remove(name);
        } catch (const KeybookError& e) {
            // A file already gone is as good as deleted; anything else leaves the files
            // half deleted, and the program ends rather than run on them.
            if (e.number() == error_number::kFileNotFound) continue;
            win_.beep();
            dialogs_.notice(e.description(), Icon::Critical);
            app_.endProgram();
            return;
        }
    }
    win_.setText(Control::txtRecentLog, "");
    for (std::string_view name : {files::kQsoLog, files::kChaptersPhone, files::kChaptersCw,
                                  files::kChaptersDigital}) {
        try {
            files_.ensureExists(name);
        } catch (const KeybookError& e) {
            dialogs_.notice(e.description(), Icon::Critical);
        }
    }
    for (Control list : {Control::lstChptrswrked, Control::lstCWChapswrked, Control::lstDigChapsWrk})
        win_.clearList(list);
    ZeroCounters();
    SetCounters();
    for (Control box : {Control::txtTotChap, Control::txtOChptot, Control::txtDigChapTot})
        win_.setText(box, "");
}

void Keybook::mnuResetMsg_Click() {
    try {
        files_.writeLines(files::kNoGreeting, {formatQuotedLine("YES")});
    } catch (const KeybookError& e) {
        dialogs_.notice("The start message could not be switched on (" + e.description() + ").",
                        Icon::Critical);
        return;
    }
    dialogs_.notice("The START MESSAGE will be shown the next time you start KEYBOOK");
}

void Keybook::mnuExplainCV_Click() {
    if (win_.text(Control::txtComment) == kCommentNonMember)
        win_.setText(Control::txtComment, kCommentBonus);
}

}  // namespace keybook
