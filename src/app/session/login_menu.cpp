// The main window's LogIn menu: showing the registration for a change, and deleting it.

#include "app/keybook.h"
#include "app/session/registration.h"
#include "logbook/data_files.h"

namespace keybook {

void Keybook::mnuShowLogin_Click() {
    std::vector<std::string> fields;
    bool readable = true;
    try {
        // When the read throws, fields stays empty and the form opens blank.
        fields = readRegistrationFields(files_);
    } catch (const KeybookError&) {
        readable = false;
    }
    // The notice only warns; the form still opens in either case.
    if (!readable || fields.size() < static_cast<std::size_t>(reg::kFieldCount)) {
        // Nothing is lost by this: the form opens with what could be read, and only
        // Submit Data writes the file.
        dialogs_.notice(readable ? "The LogIn file is incomplete. Please check your station data "
                                   "and press Submit Data to save it again."
                                 : "The LogIn file is not found. Please enter your station data "
                                   "and press Submit Data to save it.",
                        Icon::Exclamation);
    }
    // resize pads a short record with empty fields or drops extra ones, so every index up to
    // reg::kFieldCount exists for takeRegistration and the form.
    fields.resize(reg::kFieldCount);
    takeRegistration(fields);
    // A readable, non-empty offset field is shown as uHr_ in decimal; an empty or unreadable one
    // stays as it is.
    if (readable && !fields[reg::kUtcOffset].empty()) fields[reg::kUtcOffset] = std::to_string(uHr_);
    registration_.show(fields);
}

void Keybook::mnuDelLogIn_Click() {
    // The second question is asked only after a Yes to the first, and both must be Yes to delete.
    if (dialogs_.askYesNo("Are you sure you want to delete the Log In File?", Icon::Question) &&
        dialogs_.askYesNo("Are you REALLY SURE you want to Delete the Log In File?  You will "
                          "need to re-register!",
                          Icon::Question)) {
        LogOnFileKill();
        return;
    }
    // Declining recreates the LogIn file when it is missing and opens an empty form; a failure
    // there ends the program.
    try {
        files_.ensureExists(files::kLogOn);
    } catch (const KeybookError& e) {
        failAndEnd(e);
        return;
    }
    registration_.showEmpty();
}

void Keybook::LogOnFileKill() {
    try {
        files_.remove(files::kLogOn);
    } catch (const KeybookError& e) {
        // Only a missing file is tolerated; it is reported, and the program then ends just as
        // after a real delete.
        if (e.number() != error_number::kFileNotFound) {
            failAndEnd(e);
            return;
        }
        dialogs_.notice("The File is not found.");
    }
    dialogs_.notice("Click OK. You will then have to re-start the program");
    app_.endProgram();
}

}  // namespace keybook
