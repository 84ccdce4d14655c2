/*
 * Registration shows the LogIn form, filters its keystrokes and saves it. Submit Data gathers the
 * boxes in order, checks the UTC offset with parseUtcOffset and the allowed range, writes one
 * quoted line through writeRegistrationFields, and only then hides the form and reloads the main
 * window. isOwnCall compares calls with zeros folded.
 */
#include "app/session/registration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "logbook/cp1252.h"
#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/quoted_line.h"
#include "logbook/utc_clock.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

constexpr std::string_view kBadUtcOffset =
    "Please enter the UTC offset as a number of hours from -14 to 12 (for example 5), "
    "then press Submit Data again.";

}  // namespace

// Only blanks are trimmed; digits and at most one '.' are allowed, with a sign only first. The
// value is floored, so "5.5" gives 5, "-3.5" gives -4, "+" gives nothing, and "1e3" is refused for
// its 'e'.
std::optional<long> parseUtcOffset(std::string_view text) {
    std::string trimmed(text);
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    if (trimmed.empty()) return std::nullopt;
    bool digit = false;
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
        char c = trimmed[i];
        if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
        else if (!(c == '.' || ((c == '-' || c == '+') && i == 0))) return std::nullopt;
    }
    if (!digit || std::count(trimmed.begin(), trimmed.end(), '.') > 1) return std::nullopt;
    double value = std::strtod(trimmed.c_str(), nullptr);
    // Values beyond a million are refused before the cast to long.
    if (std::abs(value) > 1e6) return std::nullopt;
    return static_cast<long>(std::floor(value));
}

void writeRegistrationFields(DataFolder& files, const std::vector<std::string>& fields,
                             long utcOffset) {
    std::vector<QuotedField> record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Every field is written as text except the UTC offset slot, which gets the parsed number,
        // so " 5.5" is saved as 5.
        if (static_cast<int>(i) == reg::kUtcOffset) record.emplace_back(utcOffset);
        else record.emplace_back(fields[i]);
    }
    files.writeLines(files::kLogOn, {formatQuotedLine(record)});
}

Registration::Registration(LoginForm& form, Dialogs& dialogs, DataFolder& files,
                           Application& app)
    : form_(form), dialogs_(dialogs), files_(files), app_(app) {}

void Registration::showEmpty() { show({}); }

void Registration::show(const std::vector<std::string>& fields) {
    // Boxes beyond the given fields are cleared, so showEmpty blanks every box.
    for (int i = 0; i < kLoginBoxCount; ++i)
        form_.setText(static_cast<LoginBox>(i),
                      i < static_cast<int>(fields.size()) ? fields[i] : std::string{});
    form_.show();
}

void Registration::cmdLoginData_Click() {
    std::vector<std::string> fields;
    // The boxes are gathered in LoginBox order, and reg::kUtcOffset indexes this list, so the two
    // orders must agree.
    for (int i = 0; i < kLoginBoxCount; ++i) fields.push_back(form_.text(static_cast<LoginBox>(i)));
    // Without a number here the clock would run on a made-up offset all contest long.
    const std::optional<long> offset = parseUtcOffset(fields[reg::kUtcOffset]);
    // On a refusal nothing is written and the form stays open.
    if (!offset || *offset < kLowestUtcOffset || *offset > kHighestUtcOffset) {
        dialogs_.notice(kBadUtcOffset, Icon::Exclamation);
        return;
    }
    try {
        writeRegistrationFields(files_, fields, *offset);
    } catch (const FileError& e) {
        dialogs_.notice("Your station data could not be saved (" + e.description() +
                            "). Nothing was changed; please try Submit Data again.",
                        Icon::Critical);
        return;
    }
    form_.hide();
    app_.reloadMainWindow();
}

int Registration::keyPress(LoginBox box, int code) {
    // A double quote would end the field early when the record is read back.
    if (code == '"') {
        form_.beep();
        return 0;
    }
    // Only the callsign box is upper-cased, using the CP1252 mapping.
    if (box == LoginBox::txtCallsignLogin) return toUpperCp1252(static_cast<unsigned char>(code));
    return code;
}

void Registration::lostFocus(LoginBox box) {
    if (box != LoginBox::txtChapNoLogin) return;
    // On leaving the chapter box its text is padded with leading zeros to three characters.
    form_.setText(box, withLeadingZeros(form_.text(box), 3));
}

bool isOwnCall(std::string_view typed, std::string_view registered) {
    // Each '0' becomes kSlashedZero on both sides, so the two zero forms match; letters are
    // compared exactly, and an empty registered call never matches.
    auto fold = [](std::string_view call) {
        std::string folded(call);
        for (char& c : folded)
            if (c == '0') c = static_cast<char>(kSlashedZero);
        return folded;
    };
    return !registered.empty() && fold(typed) == fold(registered);
}

}  // namespace keybook
