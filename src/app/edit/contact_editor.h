#pragma once
// The Edit Contacts window's logic: the log's contacts in a table, each cell corrected under
// the rules of its entry box, contacts deleted and missed ones added, and the whole saved in
// one safe rewrite of the log that the counters then follow. Nothing reaches the log until
// Save, and a save can be undone.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/log_rewrite.h"
#include "platform/data_folder.h"
#include "platform/window.h"

namespace keybook {

enum class ContactColumn { Number, Call, Sent, Rcvd, Chapter, Name, Band, Mode, Date, Time, Comment };
inline constexpr int kContactColumnCount = 11;

struct ContactColumnDef {
    std::string_view heading;
    std::size_t width;  // the most characters the cell takes; 0 for no limit
};
const ContactColumnDef& contactColumn(ContactColumn);

class ContactEditor {
public:
    // `afterRewrite` runs each time the log on disk was rewritten (a save, an undo): the
    // counters, chapters worked and the recent log are rebuilt from it there.
    ContactEditor(ContactTable& table, Dialogs& dialogs, DataFolder& files,
                  std::function<void()> afterRewrite);

    // Reads the log, fills the table with the newest contact selected and shows it. With
    // changes not yet saved it only shows the table. False, with the reason said, when the
    // log cannot be read.
    bool open();
    // The main window logged a contact: the table shows it, unless edits are pending (the
    // save keeps it then).
    void logAppended();

    // The typing rules of the entry boxes for a cell: the character the cell receives, or 0.
    static int keyPress(ContactColumn, int charCode);
    // The values a band or mode cell can take; empty for the other columns.
    static std::vector<std::string> choices(ContactColumn);

    // Takes an edit of one cell, or refuses it with the entry box's message and leaves the
    // cell as it was.
    bool setCell(int row, ContactColumn, std::string_view text);
    // Asks first; false when the operator said no.
    bool deleteContact(int row);
    // A missed contact after `row` (at the end for -1), filled with that contact's band, mode,
    // date and time to be completed in the table; it moves to its place in time when its date
    // or time is corrected. Returns its row.
    int insertContact(int row);
    bool save();
    bool undoLastSave();
    // Asks whether to save edits still pending; false keeps the window open.
    bool close();
    // Selects the contact a review line names: the record's number from 1 when it still
    // holds that date, time and call, else the first contact that does.
    bool selectContact(std::size_t record, std::string_view date, std::string_view time,
                       std::string_view call);

    const LogDocument& document() const { return doc_; }
    bool canUndo() const { return lastSave_.has_value(); }

private:
    ContactRow rowOf(std::size_t i) const;
    void showAllRows(int select);
    void showRow(std::size_t i);
    void updateButtons();
    bool refuse(std::string_view message);
    // The refusal's message, or nothing with the value (and what it implies) put in `record`.
    std::optional<std::string> checkedValue(ContactColumn, std::string_view text, QsoRecord& record);
    std::vector<bool> dupeFlags() const;
    void confirmDupeChanges(const std::vector<bool>& before);
    std::size_t placeInTime(std::size_t i) const;
    bool refuseBeforeSave();
    bool writeLog(std::string replacement, std::string_view done);
    void readFrom(std::string bytes);

    ContactTable& table_;
    Dialogs& dialogs_;
    DataFolder& files_;
    std::function<void()> afterRewrite_;
    LogDocument doc_;
    std::size_t appendedSince_ = 0;  // contacts the main window logged while edits pended
    struct Save {
        std::string backupName;
    };
    std::optional<Save> lastSave_;
};

}  // namespace keybook
