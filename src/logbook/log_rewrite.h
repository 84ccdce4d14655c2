#pragma once
// Correcting the log: the log as a list of lines that remembers which ones were changed, and
// the one place that rewrites the log file. Everywhere else the log is only ever appended to.
// A line that was not changed is written back byte for byte as it was read, line end
// included, so a correction never disturbs the rest of a log written by any program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "logbook/file_error.h"
#include "logbook/qso_record.h"
#include "platform/data_folder.h"

namespace keybook {

class LogDocument {
public:
    // The log's bytes as read from the file; blank lines are kept but are not contacts. The
    // document keeps them, once, as the lines it has not changed and as source().
    static LogDocument parse(std::string bytes);
    // The bytes it was read from, whatever was changed since.
    const std::string& source() const { return source_; }

    std::size_t size() const { return contacts_.size(); }
    const QsoRecord& contact(std::size_t i) const { return lines_[contacts_[i]].record; }
    // Whether contact i differs from what the file holds, or is not in the file at all.
    bool changed(std::size_t i) const { return !lines_[contacts_[i]].original; }
    bool isNew(std::size_t i) const { return lines_[contacts_[i]].added; }
    bool hasChanges() const { return changes_ > 0; }

    void replace(std::size_t i, QsoRecord record);
    void erase(std::size_t i);
    // Puts a contact before contact i (at the end for i == size()).
    void insert(std::size_t i, QsoRecord record);
    // Moves contact `from` so that it stands at position `to` among the others.
    void move(std::size_t from, std::size_t to);

    // The file as it is now: unchanged lines as they were read, changed ones as records with
    // CR LF. A last line that had no line end gets one when anything follows it.
    std::string bytes() const;
    // The document after `written` (what bytes() gave, as now on disk) took the file's place:
    // every line is then as read, with no change to save. Re-reads only the changed lines,
    // so a save of one edit does not parse the whole log again; false, with the document
    // left as it was, when `written` is not what bytes() gives (contacts appended since).
    // Takes the bytes from `written` only when it returns true.
    bool markWritten(std::string& written);

private:
    struct Span {
        std::size_t offset, length;
    };
    struct Line {
        QsoRecord record;
        std::optional<Span> original;  // the bytes read, line end included, within source_
        bool isContact = true;
        bool added = false;
    };
    void rebuildIndex();
    std::string_view originalOf(const Line& line) const {
        return std::string_view(source_).substr(line.original->offset, line.original->length);
    }

    std::string source_;
    std::vector<Line> lines_;
    std::vector<std::size_t> contacts_;  // the contacts' positions in lines_
    std::size_t changes_ = 0;            // edits, deletions and insertions since parse
};

// The log no longer holds what an edit started from: something other than Keybook's own
// Insert wrote to it, so writing the edit would lose that.
class LogChangedError : public KeybookError {
public:
    LogChangedError();
};

// What a rewrite left: the previous log, kept beside it under this name.
struct LogRewrite {
    std::string backupName;
    std::string written;  // the log's bytes as now on disk
};

// Rewrites the log from `expected` (the bytes an edit started from) to `replacement`.
// Contacts appended since `expected` was read (the main window logs while the table is open)
// are kept after the replacement. The previous log is first kept as "cvqsolog.txt.N", the
// next free number (DataFolder::keepAs: the same file under a second name), and the new one takes its place in one rename after it is on disk, so a
// crash at any moment leaves either the whole old log or the whole new one; files::
// kRecountPending is written before the replace and left for the recount that follows. Throws
// LogChangedError when the log changed other than by appends, and FileError when a step
// fails; either way the log is as it was.
LogRewrite rewriteLog(DataFolder&, std::string_view expected, std::string replacement);

// The name of the n-th backup of the log.
std::string logBackupName(int n);

}  // namespace keybook
