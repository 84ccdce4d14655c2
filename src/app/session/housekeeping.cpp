// Commands that look after the session rather than a contact: deleting the log to start a
// new one, switching the start message back on, and claiming a bonus from the Task menu.

#include <cstdio>

#include "app/keybook.h"
#include "logbook/data_files.h"
#include "logbook/quoted_line.h"

namespace keybook {
namespace {

std::string backupFolderName(const LocalTime& t) {
    char name[48];
    std::snprintf(name, sizeof name, "Deleted %04d-%02d-%02d %02d%02d%02d", t.year % 10000,
                  t.month % 100, t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
    return name;
}

}  // namespace

// A failure that leaves the data files in a state the window cannot run on: the operator
// hears it, reads what failed, and the program ends.
void Keybook::failAndEnd(const KeybookError& e) {
    win_.beep();
    dialogs_.notice(e.description(), Icon::Critical);
    app_.endProgram();
}

void Keybook::mnuDeleteLog_Click() {
    // No is the button Enter presses: two habitual Enters must not empty the log.
    if (!dialogs_.askYesNo("Are you sure you want to Delete the QSOLOG  and associated files?",
                           Icon::Question, kDefaultTitle, Answer::No))
        return;
    if (!dialogs_.askYesNo("Are you REALLY SURE you want to Delete the QSOLOG?  You will LOSE YOUR LOG!",
                           Icon::Question, kDefaultTitle, Answer::No))
        return;
    // The files are kept aside in a folder of their own rather than destroyed, so a log
    // deleted by mistake is still there to copy back. A file already gone is as good as
    // deleted.
    const std::string folder = backupFolderName(clock_.now());
    try {
        const std::string used = files_.moveIntoNewFolder(
            {files::kQsoLog, files::kChaptersPhone, files::kChaptersCw, files::kChaptersDigital,
             files::kBonusCalls},
            folder);
        win_.showStatus("The old log and its files are in the folder \"" + used + "\".");
    } catch (const KeybookError& e) {
        win_.beep();
        dialogs_.notice("The log could not be moved to the backup folder \"" + folder + "\" (" +
                            e.description() + "). Nothing was deleted: the log and its files are "
                            "as they were.",
                        Icon::Critical);
        return;
    }
    win_.setText(Control::txtRecentLog, "");
    for (std::string_view name : {files::kQsoLog, files::kChaptersPhone, files::kChaptersCw,
                                  files::kChaptersDigital}) {
        try {
            files_.ensureExists(name);
        } catch (const KeybookError& e) {
            failAndEnd(e);
            return;
        }
    }
    for (Control list : {Control::lstChptrswrked, Control::lstCWChapswrked, Control::lstDigChapsWrk})
        win_.clearList(list);
    ZeroCounters();
    SetCounters();
    for (Control box : {Control::txtTotChap, Control::txtOChptot, Control::txtDigChapTot})
        win_.setText(box, "");
    indexCalls();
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
