#include "logbook/log_rewrite.h"

#include <utility>

#include "logbook/data_files.h"

namespace keybook {
namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string_view withoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool endsLine(std::string_view bytes) { return !bytes.empty() && bytes.back() == '\n'; }

}  // namespace

LogDocument LogDocument::parse(std::string bytes) {
    LogDocument doc;
    doc.source_ = std::move(bytes);
    const std::string_view all(doc.source_);
    for (std::size_t offset = 0; offset < all.size();) {
        const std::size_t lf = all.find('\n', offset);
        const std::size_t length = (lf == std::string_view::npos ? all.size() : lf + 1) - offset;
        const std::string_view line = all.substr(offset, length);
        Line kept;
        kept.original = Span{offset, length};
        offset += length;
        kept.isContact = !isBlank(line);
        if (kept.isContact) kept.record = QsoRecord::fromLine(withoutLineEnd(line));
        doc.lines_.push_back(std::move(kept));
    }
    doc.rebuildIndex();
    return doc;
}

void LogDocument::rebuildIndex() {
    contacts_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].isContact) contacts_.push_back(i);
}

void LogDocument::replace(std::size_t i, QsoRecord record) {
    Line& line = lines_[contacts_[i]];
    if (line.record == record) return;
    line.record = std::move(record);
    line.original.reset();
    ++changes_;
}

void LogDocument::erase(std::size_t i) {
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(contacts_[i]));
    rebuildIndex();
    ++changes_;
}

void LogDocument::insert(std::size_t i, QsoRecord record) {
    const std::size_t at = i < contacts_.size() ? contacts_[i] : lines_.size();
    Line line;
    line.record = std::move(record);
    line.added = true;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    rebuildIndex();
    ++changes_;
}

void LogDocument::move(std::size_t from, std::size_t to) {
    if (from == to) return;
    Line line = std::move(lines_[contacts_[from]]);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(contacts_[from]));
    rebuildIndex();
    const std::size_t at = to < contacts_.size() ? contacts_[to] : lines_.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    rebuildIndex();
    ++changes_;
}

std::string LogDocument::bytes() const {
    std::string out;
    out.reserve(source_.size() + 128);
    for (const Line& line : lines_) {
        // A torn last line (a crash while it was appended) must not glue onto what follows.
        if (!out.empty() && !endsLine(out)) out += "\r\n";
        if (line.original) {
            out += originalOf(line);
        } else {
            out += line.record.toLine();
            out += "\r\n";
        }
    }
    return out;
}

bool LogDocument::markWritten(std::string& written) {
    std::vector<Span> spans;
    spans.reserve(lines_.size());
    std::size_t offset = 0;
    auto follows = [&](std::string_view text) {
        const bool same = written.compare(offset, text.size(), text) == 0;
        offset += text.size();
        return same;
    };
    // The same walk as bytes(), comparing instead of copying.
    for (const Line& line : lines_) {
        const bool tornBefore = offset > 0 && !endsLine(std::string_view(written).substr(0, offset));
        if (tornBefore) {
            if (!follows("\r\n")) return false;
            spans.back().length += 2;  // read back, the torn line ends here
        }
        const std::size_t start = offset;
        if (line.original ? !follows(originalOf(line))
                          : !(follows(line.record.toLine()) && follows("\r\n")))
            return false;
        spans.push_back(Span{start, offset - start});
    }
    if (offset != written.size()) return false;
    source_ = std::move(written);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        const bool wasChanged = !line.original;
        line.original = spans[i];
        if (wasChanged) line.record = QsoRecord::fromLine(withoutLineEnd(originalOf(line)));
        line.added = false;
    }
    changes_ = 0;
    return true;
}

LogChangedError::LogChangedError()
    : KeybookError(error_number::kPathFileAccess,
                   "The log was changed by another program since Keybook read it") {}

std::string logBackupName(int n) { return std::string(files::kQsoLog) + "." + std::to_string(n); }

LogRewrite rewriteLog(DataFolder& files, std::string_view expected, std::string replacement) {
    LogRewrite done;
    done.written = std::move(replacement);
    {
        // Held only while it is compared: the backup is the file itself, not these bytes.
        const std::string current = files.readText(files::kQsoLog);
        if (current.size() < expected.size() || current.compare(0, expected.size(), expected) != 0)
            throw LogChangedError();
        const std::string_view appended = std::string_view(current).substr(expected.size());
        if (!appended.empty()) {
            if (!done.written.empty() && !endsLine(done.written) && appended.front() != '\r' &&
                appended.front() != '\n')
                done.written += "\r\n";
            done.written += appended;
        }
    }

    int n = 1;
    while (files.exists(logBackupName(n))) ++n;
    done.backupName = logBackupName(n);
    // The log's own file becomes the backup when the new log takes its name: nothing is
    // copied, and the backup holds what was on disk, byte for byte.
    files.keepAs(files::kQsoLog, done.backupName);
    try {
        // Written before the log changes: a crash between the new log and the recount that
        // follows leaves it, and the next start counts the files again from the log.
        files.writeText(files::kRecountPending, "The log was rewritten; count from it again.\r\n");
        files.writeText(files::kQsoLog, done.written);
    } catch (const KeybookError&) {
        // The log is as it was; a backup of it beside it would only puzzle the next undo.
        for (const std::string_view left : {std::string_view(done.backupName), files::kRecountPending}) {
            try {
                if (files.exists(left)) files.remove(left);
            } catch (const KeybookError&) {
            }
        }
        throw;
    }
    return done;
}

}  // namespace keybook
