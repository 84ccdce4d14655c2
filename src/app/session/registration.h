#pragma once
// The operator's registration: the twelve station fields of "LogOnFile.txt" and the form
// that enters them. The form outlives the main window: submitting it asks the application
// to load the main window afresh, which reads the file again.

#include <optional>
#include <string>
#include <vector>

#include "logbook/registration_record.h"
#include "platform/data_folder.h"
#include "platform/window.h"

namespace keybook {

// Whether a call typed in a call box is the operator's own. The box turns 0 into the
// slashed zero while the registration keeps the 0 as typed, so the two count as one.
bool isOwnCall(std::string_view typed, std::string_view registered);
inline constexpr std::string_view kOwnCallRefusal =
    "W A K E   U P!  Y O U  C A N 'T  W O R K  Y O U R S E L F!";

// The whole-number part, rounded down, of a typed UTC offset; nothing when it is no number.
std::optional<long> parseUtcOffset(std::string_view text);

// Writes "LogOnFile.txt" whole: every field as the text given, quoted, but the UTC offset,
// which is written bare. Throws FileError and then leaves the old file as it was.
void writeRegistrationFields(DataFolder&, const std::vector<std::string>& fields, long utcOffset);

class Registration {
public:
    Registration(LoginForm&, Dialogs&, DataFolder&, Application&);

    // Opens the form with empty boxes, or with the given fields.
    void showEmpty();
    void show(const std::vector<std::string>& fields);

    void cmdLoginData_Click();
    // A typed character as its Windows-1252 code; returns the character the box receives,
    // or 0 to discard it.
    int keyPress(LoginBox, int charCode);
    void lostFocus(LoginBox);

private:
    LoginForm& form_;
    Dialogs& dialogs_;
    DataFolder& files_;
    Application& app_;
};

}  // namespace keybook
