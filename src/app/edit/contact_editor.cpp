/*
 * Edits the contact log as a table. The log file is parsed into doc_, a LogDocument, and each
 * contact becomes a row. Each typed cell is checked by checkedValue before it replaces its record,
 * and a change of call, band or mode, or a deletion, asks the operator to mark or clear DUPE on
 * every contact whose standing changed. On save, the changed rows and every contact's chapter are
 * checked, then rewriteLog replaces the file and keeps a backup whose name allows one undo, and
 * afterRewrite_ runs after each write.
 */
#include "app/edit/contact_editor.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "app/session/registration.h"
#include "contest/field_rules.h"
#include "logbook/band_mode.h"
#include "logbook/cp1252.h"
#include "logbook/data_files.h"
#include "logbook/quoted_line.h"
#include "logbook/registration_record.h"
#include "validation/call_plausibility.h"
#include "validation/chapter_table.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

constexpr std::string_view kTitle = "Edit Contacts";
constexpr std::string_view kIncomplete = "You Must complete all Input to Log a Contact";
constexpr std::string_view kInvalidEntry = "Invalid Entry";
// Shown by updateButtons whenever doc_ holds changes not yet written.
constexpr std::string_view kPending = "Changes not saved: Save (Ctrl+S) writes them to the log.";

// Indexed by indexOf(ContactColumn), so the order here and in kFields must follow the
// ContactColumn values.
constexpr std::array<ContactColumnDef, kContactColumnCount> kColumns{{
    {"#", 0}, {"Call", 8}, {"Sent", 4}, {"Rcvd", 4}, {"Chapter", 3}, {"Name", 7},
    {"Band", 3}, {"Mode", 3}, {"Date", 10}, {"Time", 5}, {"Comment", 0},
}};

// The record's field behind each column but the first.
constexpr std::array<std::string QsoRecord::*, kContactColumnCount> kFields{
    nullptr, &QsoRecord::call, &QsoRecord::sentReport, &QsoRecord::rcvReport,
    &QsoRecord::chapter, &QsoRecord::name, &QsoRecord::band, &QsoRecord::mode,
    &QsoRecord::date, &QsoRecord::time, &QsoRecord::comment};

std::size_t indexOf(ContactColumn c) { return static_cast<std::size_t>(c); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `digits` decimal digits starting at `at`. It returns -1 if any is missing or is
// not a digit, so numberAt("1a", 0, 2) is -1 and numberAt("12/06", 0, 2) is 12.
int numberAt(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (i >= text.size() || !isDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool leapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "mm/dd/yyyy" as yyyymmdd, for comparing; nothing for any other text or no real day.
std::optional<long> dateKey(std::string_view date) {
    date = trimmedView(date);
    if (date.size() != 10 || date[2] != '/' || date[5] != '/') return std::nullopt;
    const int month = numberAt(date, 0, 2), day = numberAt(date, 3, 2), year = numberAt(date, 6, 4);
    // February allows 29 here; the leap-year check below rejects it for other years, so
    // "02/29/2025" gives nothing and "12/06/2026" gives 20261206.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A bad digit makes numberAt return -1, which these range checks also reject.
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || year < 1) return std::nullopt;
    if (month == 2 && day == 29 && !leapYear(year)) return std::nullopt;
    return year * 10000L + month * 100L + day;
}

// "hh:mm" (or "h:mm") as hhmm; nothing for any other text.
std::optional<int> timeKey(std::string_view time) {
    time = trimmedView(time);
    const std::size_t colon = time.find(':');
    // The colon must be at position 1 or 2 with exactly two characters after it. So "9:05" gives
    // 905, while "09:5" and "123:00" give nothing.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || time.size() != colon + 3)
        return std::nullopt;
    const int hours = numberAt(time, 0, colon), minutes = numberAt(time, colon + 1, 2);
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
    return hours * 100 + minutes;
}

// Joins date and time into yyyymmddhhmm: 12/06/2026 14:00 gives 202612061400. A bad date or time
// gives nothing.
std::optional<long long> momentOf(const QsoRecord& r) {
    const auto d = dateKey(r.date);
    const auto t = timeKey(r.time);
    if (!d || !t) return std::nullopt;
    return *d * 10000LL + *t;
}

// Only called with hours 0–23 and minutes 0–59, so two digits suffice.
std::string twoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// Passes each character through keyPress as if it were typed, drops those it refuses (code 0), and
// trims the rest.
std::string typedAsCell(ContactColumn c, std::string_view text) {
    std::string out;
    for (char ch : text)
        if (int code = ContactEditor::keyPress(c, static_cast<unsigned char>(ch)))
            out += static_cast<char>(code);
    return trimBlanks(out);
}

// Joins the trimmed call, band and mode with a control-character separator. A blank call gives an
// empty key, which dupeFlags never counts.
std::string dupeKey(const QsoRecord& r) {
    const std::string call = trimBlanks(r.call);
    if (call.empty()) return {};
    return call + '\x1f' + trimBlanks(r.band) + '\x1f' + trimBlanks(r.mode);
}

std::string contactName(const QsoRecord& r) {
    return trimBlanks(r.call) + " on " + trimBlanks(r.band) + " " + trimBlanks(r.mode) + " at " +
           trimBlanks(r.date) + " " + trimBlanks(r.time);
}

bool isNonMemberComment(std::string_view comment) {
    return comment == kCommentNonMember || comment == kCommentBonus;
}

// The typed field behind a column; band and mode are chosen from their lists.
std::optional<Field> fieldOfColumn(ContactColumn c) {
    switch (c) {
        case ContactColumn::Call: return Field::Call;
        case ContactColumn::Sent: return Field::SentReport;
        case ContactColumn::Rcvd: return Field::RcvdReport;
        case ContactColumn::Chapter: return Field::Chapter;
        case ContactColumn::Name: return Field::Name;
        case ContactColumn::Date: return Field::Date;
        case ContactColumn::Time: return Field::Time;
        case ContactColumn::Comment: return Field::Comment;
        case ContactColumn::Number:
        case ContactColumn::Band:
        case ContactColumn::Mode: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

const ContactColumnDef& contactColumn(ContactColumn c) { return kColumns[indexOf(c)]; }

ContactEditor::ContactEditor(ContactTable& table, Dialogs& dialogs, DataFolder& files,
                             std::function<void()> afterRewrite)
    : table_(table), dialogs_(dialogs), files_(files), afterRewrite_(std::move(afterRewrite)) {}

// Control characters are always refused (0). Columns with a typed field follow typedCharacter; the
// others take any character except a double quote.
int ContactEditor::keyPress(ContactColumn c, int code) {
    if (code < ' ') return 0;
    const std::optional<Field> field = fieldOfColumn(c);
    return field ? typedCharacter(*field, code) : code == '"' ? 0 : code;
}

// Empty for every column but Band and Mode.
std::vector<std::string> ContactEditor::choices(ContactColumn c) {
    std::vector<std::string> list;
    if (c == ContactColumn::Band)
        for (const BandDef& b : kBandDefs) list.emplace_back(b.chooser);
    if (c == ContactColumn::Mode)
        for (const ModeDef& m : kModeDefs) list.emplace_back(m.chooser);
    return list;
}

// The first cell is the 1-based row number; the others are the record's trimmed fields.
ContactRow ContactEditor::rowOf(std::size_t i) const {
    const QsoRecord& r = doc_.contact(i);
    ContactRow row;
    row.cells.push_back(std::to_string(i + 1));
    for (std::size_t c = 1; c < kContactColumnCount; ++c) row.cells.push_back(trimBlanks(r.*kFields[c]));
    row.changed = doc_.changed(i);
    return row;
}

// A negative select leaves no row selected.
void ContactEditor::showAllRows(int select) {
    std::vector<ContactRow> rows;
    rows.reserve(doc_.size());
    for (std::size_t i = 0; i < doc_.size(); ++i) rows.push_back(rowOf(i));
    table_.setRows(std::move(rows));
    if (select >= 0) table_.selectRow(select);
    updateButtons();
}

void ContactEditor::showRow(std::size_t i) { table_.setRow(static_cast<int>(i), rowOf(i)); }

// The status is only set while changes are pending; otherwise the last status stays.
void ContactEditor::updateButtons() {
    table_.setSaveEnabled(doc_.hasChanges());
    table_.setUndoEnabled(lastSave_.has_value());
    if (doc_.hasChanges()) table_.setStatus(kPending);
}

// Always returns false, so callers can write `return refuse(...)`.
bool ContactEditor::refuse(std::string_view message) {
    dialogs_.notice(message, Icon::Exclamation, kTitle);
    return false;
}

// An empty log gives select -1, so no row is selected; otherwise the last contact is selected.
void ContactEditor::readFrom(std::string bytes) {
    doc_ = LogDocument::parse(std::move(bytes));
    appendedSince_ = 0;
    showAllRows(static_cast<int>(doc_.size()) - 1);
}

bool ContactEditor::open() {
    // Re-reading now would discard unsaved edits, so a shown table with changes is only brought
    // forward.
    if (table_.isShown() && doc_.hasChanges()) {
        table_.show();
        return true;
    }
    try {
        readFrom(files_.readText(files::kQsoLog));
    } catch (const KeybookError& e) {
        refuse("The log could not be read (" + e.description() + "). Nothing was changed.");
        return false;
    }
    table_.setStatus(std::to_string(doc_.size()) + (doc_.size() == 1 ? " contact" : " contacts") +
                     " in the log. Corrections reach the log when you save.");
    table_.show();
    return true;
}

void ContactEditor::logAppended() {
    if (!table_.isShown()) return;
    // With unsaved edits the table is not re-read, so the count tells the operator the table lags
    // the file.
    if (doc_.hasChanges()) {
        ++appendedSince_;
        table_.setStatus(std::to_string(appendedSince_) +
                         (appendedSince_ == 1 ? " contact was" : " contacts were") +
                         " logged since the table was read; Save keeps them after the others.");
        return;
    }
    try {
        readFrom(files_.readText(files::kQsoLog));
    } catch (const KeybookError&) {
        // The main window has said why the log could not be read.
    }
}

// Returns the refusal message, or nothing after writing the checked value into r. A chapter edit
// can also change r.comment.
std::optional<std::string> ContactEditor::checkedValue(ContactColumn c, std::string_view text,
                                                       QsoRecord& r) {
    std::string value = typedAsCell(c, text);
    switch (c) {
        // The row number is never edited.
        case ContactColumn::Number: return std::string(kInvalidEntry);
        case ContactColumn::Call:
            if (value.empty() || !isPlausibleCall(value)) return std::string("Invalid Callsign");
            try {
                const std::vector<std::string> station = readRegistrationFields(files_);
                if (!station.empty() && isOwnCall(value, trimBlanks(station[reg::kCall])))
                    return std::string(kOwnCallRefusal);
            } catch (const KeybookError&) {
                // Without a readable registration there is no own call to compare with.
            }
            break;
        case ContactColumn::Sent:
        case ContactColumn::Rcvd:
            if (value.empty()) return std::string(kIncomplete);
            if (!isNumericEntry(value)) return std::string(kInvalidEntry);
            if (c == ContactColumn::Sent) value = withLeadingZeros(value, 2);
            break;
        case ContactColumn::Chapter: {
            if (value.empty()) return std::string(kIncomplete);
            if (!isNumericEntry(value)) return std::string(kInvalidEntry);
            // "599" typed as a chapter is taken as "000" before the lookup.
            if (value == "599") value = "000";
            const ChapterMeaning meaning =
                chapterMeaning(withLeadingZeros(value, 3), r.comment == kCommentBonus);
            value = meaning.chapter;
            // A confirmed dupe stays a dupe whatever the chapter: it is never counted.
            if (r.comment != kCommentDupe && (!meaning.comment.empty() || isNonMemberComment(r.comment)))
                r.comment = meaning.comment;  // a member after all: no bonus to claim
            std::optional<ChapterRecord> last;
            try {
                last = lookupChapter(parseChapterTable(files_.readText(files::kChapterTable)), value);
            } catch (const KeybookError& e) {
                return "The chapter table could not be read (" + e.description() + ").";
            }
            // A chapter missing from the table, or whose table number is 999, is refused.
            if (!last || wholeNumberOf(last->number) == 999L) return value + " is an invalid Chapter Number";
            break;
        }
        case ContactColumn::Band:
        case ContactColumn::Mode: {
            const std::vector<std::string> list = choices(c);
            // The trimmed text must equal one of the chooser texts exactly.
            if (std::find(list.begin(), list.end(), value) == list.end()) {
                std::string names;
                for (const std::string& s : list) names += (names.empty() ? "" : ", ") + s;
                return "Choose the " + std::string(c == ContactColumn::Band ? "band" : "mode") +
                       " from the list: " + names + ".";
            }
            break;
        }
        case ContactColumn::Date:
            if (!dateKey(value)) return std::string("The date must be written mm/dd/yyyy, for example 12/07/2026.");
            break;
        case ContactColumn::Time: {
            const std::optional<int> t = timeKey(value);
            if (!t) return std::string("The time must be written hh:mm (UTC), for example 15:30.");
            // Written back in two-digit form, so "9:05" is stored as "09:05".
            value = twoDigits(*t / 100) + ":" + twoDigits(*t % 100);
            break;
        }
        case ContactColumn::Name:
        case ContactColumn::Comment: break;
    }
    // Column 0 is "#", so the record field is the column index minus one. A field past the fixed
    // widths is stored as typed rather than fitted.
    const std::size_t field = indexOf(c) - 1;
    const std::size_t width = field < kQsoFieldWidths.size() ? kQsoFieldWidths[field] : 0;
    r.*kFields[indexOf(c)] = width ? fitField(value, width) : value;
    return std::nullopt;
}

// The first contact with a given call, band and mode is not flagged; each later one is. W2OP on 20
// PHN at rows 3 and 7 flags only row 7.
std::vector<bool> ContactEditor::dupeFlags() const {
    std::vector<bool> flags(doc_.size());
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < doc_.size(); ++i) {
        const std::string key = dupeKey(doc_.contact(i));
        if (!key.empty()) flags[i] = !seen.insert(key).second;
    }
    return flags;
}

// Only contacts whose standing the last change altered are asked about, so a log that was
// inconsistent before keeps its comments until the operator edits those contacts.
void ContactEditor::confirmDupeChanges(const std::vector<bool>& before) {
    const std::vector<bool> after = dupeFlags();
    // A deletion passes flags with the deleted row already removed, so both vectors index the same
    // contacts.
    for (std::size_t i = 0; i < after.size() && i < before.size(); ++i) {
        if (after[i] == before[i]) continue;
        QsoRecord r = doc_.contact(i);
        const bool marked = r.comment == kCommentDupe;
        // A contact whose DUPE comment already matches its new standing needs no question.
        if (after[i] == marked) continue;
        if (after[i]) {
            if (!dialogs_.askYesNo(contactName(r) +
                                       " is now a dupe of an earlier contact on the same band "
                                       "and mode.\r\nMark it DUPE, so that it is not counted?",
                                   Icon::Question, kTitle))
                continue;
            r.comment = kCommentDupe;
        } else {
            if (!dialogs_.askYesNo(contactName(r) +
                                       " is no longer a dupe.\r\nClear its DUPE comment, so that "
                                       "it counts?",
                                   Icon::Question, kTitle))
                continue;
            // Clearing DUPE restores the non-member comment for chapter 000 and leaves the comment
            // empty otherwise.
            r.comment = trimBlanks(r.chapter) == "000" ? std::string(kCommentNonMember) : std::string();
        }
        doc_.replace(i, std::move(r));
        showRow(i);
    }
}

// Where a missed contact belongs: after the last contact not later than it.
std::size_t ContactEditor::placeInTime(std::size_t i) const {
    // A contact without a valid date and time stays where it is.
    const std::optional<long long> moment = momentOf(doc_.contact(i));
    if (!moment) return i;
    std::size_t place = 0;
    // k counts the other contacts, so place is an index among them. With others at 10:00, 11:00
    // and 12:00, a contact at 11:30 gets place 2; an equal moment goes after its equals.
    for (std::size_t j = 0, k = 0; j < doc_.size(); ++j) {
        if (j == i) continue;
        ++k;
        const std::optional<long long> other = momentOf(doc_.contact(j));
        if (other && *other <= *moment) place = k;
    }
    return place;
}

bool ContactEditor::setCell(int row, ContactColumn c, std::string_view text) {
    if (row < 0 || static_cast<std::size_t>(row) >= doc_.size()) return false;
    const std::size_t i = static_cast<std::size_t>(row);
    QsoRecord r = doc_.contact(i);
    // On refusal the row is redrawn, so the table shows the record's value again instead of the
    // refused text.
    if (const std::optional<std::string> refused = checkedValue(c, text, r)) {
        refuse(*refused);
        showRow(i);
        return false;
    }
    const bool mayDupe = c == ContactColumn::Call || c == ContactColumn::Band || c == ContactColumn::Mode;
    // The flags must be taken before the replace so confirmDupeChanges can see what changed.
    const std::vector<bool> before = mayDupe ? dupeFlags() : std::vector<bool>{};
    doc_.replace(i, std::move(r));
    // Only an added contact moves to its place in time; an edited one keeps its row.
    if (doc_.isNew(i) && (c == ContactColumn::Date || c == ContactColumn::Time)) {
        const std::size_t to = placeInTime(i);
        doc_.move(i, to);
        showAllRows(static_cast<int>(to));
    } else {
        showRow(i);
        updateButtons();
    }
    if (mayDupe) confirmDupeChanges(before);
    return true;
}

bool ContactEditor::deleteContact(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= doc_.size()) return false;
    const std::size_t i = static_cast<std::size_t>(row);
    if (!dialogs_.askYesNo("Delete the contact with " + contactName(doc_.contact(i)) +
                               "?\r\nIt leaves the log when you save.",
                           Icon::Question, kTitle, Answer::No))
        return false;
    // The deleted row's flag is removed so before and after line up index for index.
    std::vector<bool> before = dupeFlags();
    before.erase(before.begin() + static_cast<std::ptrdiff_t>(i));
    doc_.erase(i);
    // Selects the row that took the deleted one's place, or the new last row, or none for an empty
    // log.
    showAllRows(doc_.size() == 0 ? -1 : static_cast<int>(std::min(i, doc_.size() - 1)));
    confirmDupeChanges(before);
    return true;
}

int ContactEditor::insertContact(int row) {
    // An out-of-range row, including a negative one, appends at the end; otherwise the new contact
    // goes after the given row.
    const std::size_t at = row < 0 || static_cast<std::size_t>(row) >= doc_.size()
                               ? doc_.size()
                               : static_cast<std::size_t>(row) + 1;
    std::vector<std::string> fields(10);
    if (at > 0) {
        const std::vector<std::string> near = doc_.contact(at - 1).fields();
        for (std::size_t f : {5, 6, 7, 8}) fields[f] = near[f];  // band, mode, date, time
    }
    doc_.insert(at, QsoRecord::fromFields(fields));
    showAllRows(static_cast<int>(at));
    table_.setStatus("Type the missed contact into the new row; correct its date and time and it "
                     "moves to its place. Save writes it to the log.");
    return static_cast<int>(at);
}

// Returns true when a notice was shown and the save must stop, and false to go on writing.
bool ContactEditor::refuseBeforeSave() {
    for (std::size_t i = 0; i < doc_.size(); ++i) {
        if (!doc_.changed(i)) continue;
        const QsoRecord& r = doc_.contact(i);
        const std::string call = trimBlanks(r.call);
        const bool incomplete = call.empty() || trimBlanks(r.sentReport).empty() ||
                                trimBlanks(r.rcvReport).empty() || trimBlanks(r.chapter).empty();
        if (incomplete || !isPlausibleCall(call)) {
            table_.selectRow(static_cast<int>(i));
            // refuse returns false, so this returns true, which stops the save.
            return !refuse(std::string(incomplete ? kIncomplete : "Invalid Callsign") +
                           "\r\n(contact " + std::to_string(i + 1) + "; nothing was saved)");
        }
        // Contacts read from the log skip the added-contact checks below.
        if (!doc_.isNew(i)) continue;
        // An added contact has no earlier line to fall back on: its band, mode, date and time
        // must each pass their cell's check.
        for (ContactColumn c : {ContactColumn::Band, ContactColumn::Mode, ContactColumn::Date,
                                ContactColumn::Time}) {
            QsoRecord copy = r;
            // Checked on a copy, because checkedValue writes the fitted value into the record it
            // is given.
            if (const std::optional<std::string> refused = checkedValue(c, r.*kFields[indexOf(c)], copy)) {
                table_.selectRow(static_cast<int>(i));
                return !refuse(*refused + "\r\n(contact " + std::to_string(i + 1) + "; nothing was saved)");
            }
        }
    }
    // Recount refuses a log with a chapter the table does not hold, so such a log is not
    // written: the operator corrects the contact here first.
    std::vector<ChapterRecord> table;
    try {
        table = parseChapterTable(files_.readText(files::kChapterTable));
    } catch (const KeybookError&) {
        return false;  // the recount after the save says so
    }
    const LoggedChapterCheck chapterTable(table);
    // Every contact is checked here, not only the changed ones.
    for (std::size_t i = 0; i < doc_.size(); ++i) {
        if (!chapterTable.refuses(doc_.contact(i).chapter)) continue;
        table_.selectRow(static_cast<int>(i));
        return !refuse(invalidLoggedChapterMessage(doc_.contact(i).chapter) +
                       "\r\nCorrect the chapter of contact " + std::to_string(i + 1) +
                       " before saving; nothing was saved.");
    }
    return false;
}

bool ContactEditor::writeLog(std::string replacement, std::string_view done) {
    LogRewrite written;
    try {
        // doc_.source() is the log as the table read it; rewriteLog throws LogChangedError when
        // the file differs from it.
        written = rewriteLog(files_, doc_.source(), std::move(replacement));
    } catch (const LogChangedError&) {
        return refuse("The log was changed outside Keybook since Edit Contacts read it, so "
                      "nothing was saved and the log is as it was.\r\nClose Edit Contacts and "
                      "open it again to work on the log as it is now.");
    } catch (const KeybookError& e) {
        return refuse("The log could not be saved (" + e.description() +
                      ").\r\nThe log is as it was, and your changes are still in the table.");
    }
    // Each successful write, an undo included, records the new backup for the next undo.
    lastSave_ = Save{written.backupName};
    // Re-read only when the file holds more than the table wrote (contacts logged meanwhile);
    // otherwise only the rows that were changed lose their mark.
    std::vector<std::size_t> changedRows;
    // Collected before markWritten, which may clear the changed marks that this loop reads.
    for (std::size_t i = 0; i < doc_.size(); ++i)
        if (doc_.changed(i)) changedRows.push_back(i);
    if (doc_.markWritten(written.written)) {
        appendedSince_ = 0;
        for (std::size_t i : changedRows) showRow(i);
        if (doc_.size() > 0) table_.selectRow(static_cast<int>(doc_.size()) - 1);
        updateButtons();
    } else {
        readFrom(std::move(written.written));
    }
    table_.setStatus(std::string(done) + " The log as it was before is kept as " +
                     lastSave_->backupName + ".");
    // Runs after both the in-place update and the re-read.
    afterRewrite_();
    return true;
}

bool ContactEditor::save() {
    // Nothing is written and the save counts as done.
    if (!doc_.hasChanges()) {
        table_.setStatus("There is nothing to save.");
        return true;
    }
    if (refuseBeforeSave()) return false;
    return writeLog(doc_.bytes(), "Saved; the counters follow the log.");
}

bool ContactEditor::undoLastSave() {
    if (!lastSave_) return false;
    const std::string question =
        doc_.hasChanges()
            ? "Put the log back as it was before the last save, and drop the changes not yet saved?"
            : "Put the log back as it was before the last save?";
    if (!dialogs_.askYesNo(question, Icon::Question, kTitle, Answer::No)) return false;
    std::string before;
    try {
        before = files_.readText(lastSave_->backupName);
    } catch (const KeybookError& e) {
        return refuse("The log before the last save (" + lastSave_->backupName +
                      ") could not be read (" + e.description() + "). Nothing was changed.");
    }
    // writeLog sets lastSave_ to this write's backup; the reset after it still allows only one
    // undo.
    if (!writeLog(std::move(before), "The last save was undone.")) return false;
    lastSave_.reset();  // once: the log as it was saved is kept beside it all the same
    updateButtons();
    return true;
}

bool ContactEditor::close() {
    // Declining re-parses the source and drops the edits; a failed save keeps the table open.
    if (doc_.hasChanges()) {
        if (dialogs_.askYesNo("The changes in Edit Contacts are not saved.\r\nSave them to the log now?",
                              Icon::Question, kTitle)) {
            if (!save()) return false;
        } else {
            doc_ = LogDocument::parse(doc_.source());
        }
    }
    table_.hide();
    return true;
}

bool ContactEditor::selectContact(std::size_t record, std::string_view date, std::string_view time,
                                  std::string_view call) {
    auto names = [&](std::size_t i) {
        const QsoRecord& r = doc_.contact(i);
        return trimBlanks(r.date) == date && trimBlanks(r.time) == time && trimBlanks(r.call) == call;
    };
    std::optional<std::size_t> found;
    // The 1-based record number is tried first. If it does not name the contact, the first row
    // whose trimmed date, time and call match is used.
    if (record >= 1 && record <= doc_.size() && names(record - 1)) found = record - 1;
    for (std::size_t i = 0; !found && i < doc_.size(); ++i)
        if (names(i)) found = i;
    if (!found) return false;
    table_.selectRow(static_cast<int>(*found));
    return true;
}

}  // namespace keybook
