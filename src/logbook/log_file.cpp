/*
 * Reads, scans and appends to the contact log, which holds one text line per contact. Each reading
 * function loads the whole file and cuts lines from that one buffer, skipping lines of only spaces
 * and tabs. The last contacts are also formatted in two layouts for the recent-log display.
 */
#include "logbook/log_file.h"

#include <algorithm>

#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/quoted_line.h"

namespace keybook {

std::vector<QsoRecord> readLog(const DataFolder& files) {
    std::vector<QsoRecord> records;
    const std::string text = files.readText(files::kQsoLog);
    LineCursor lines(text);
    for (std::string_view line; lines.next(line);) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        records.push_back(QsoRecord::fromLine(line));
    }
    return records;
}

LogTail readLogTail(const DataFolder& files, std::size_t keep) {
    LogTail tail;
    const std::string text = files.readText(files::kQsoLog);
    std::vector<std::string_view> ring(keep);
    LineCursor lines(text);
    for (std::string_view line; lines.next(line);) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        if (keep) ring[tail.count % keep] = line;
        ++tail.count;
    }
    tail.tornLastLine = !text.empty() && text.back() != '\n';
    const std::size_t kept = std::min(tail.count, keep);
    for (std::size_t i = tail.count - kept; i < tail.count; ++i)
        tail.last.push_back(QsoRecord::fromLine(ring[i % keep]));
    return tail;
}

void scanLog(const DataFolder& files, std::size_t fieldsNeeded, const LogVisitor& visit,
             std::string_view mustContain) {
    std::vector<std::string_view> fields;
    const std::string text = files.readText(files::kQsoLog);
    auto visitLine = [&](std::string_view line) {
        splitQuotedLine(line, fields, fieldsNeeded);
        if (fields.empty()) return true;
        // Resizing to ten fields lets the visitor index fields 0..9 on any line, with missing
        // fields empty and any beyond ten dropped.
        fields.resize(10);
        return visit(fields, line);
    };
    std::string_view line;
    // A false return from the visitor ends the scan. With mustContain set, only the lines the
    // cursor finds holding that text are visited.
    if (mustContain.empty()) {
        for (LineCursor lines(text); lines.next(line);)
            if (!visitLine(line)) return;
    } else {
        for (LinesContaining lines(text, mustContain); lines.next(line);)
            if (!visitLine(line)) return;
    }
}

namespace {

bool logEndsWith(const DataFolder& files, const std::string& line) {
    try {
        const std::string text = files.readText(files::kQsoLog);
        // The log must end in exactly this line followed by "\r\n", so a line that was written
        // before a failing close counts as logged.
        const std::string last = line + "\r\n";
        return text.size() >= last.size() && text.compare(text.size() - last.size(), last.size(), last) == 0;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace

void appendToLog(DataFolder& files, const QsoRecord& record) {
    const std::string line = record.toLine();
    try {
        files.appendLine(files::kQsoLog, line);
    } catch (const FileError&) {
        // A failure reported after the line reached the disk (a close that fails) does not
        // take the line back; taking it for "not logged" would log the contact twice on
        // the next Insert.
        if (!logEndsWith(files, line)) throw;
    }
}

std::string recentLogLine(const QsoRecord& r) {
    // Time and call are joined with no blank between them.
    return r.date + "  " + r.time + r.call + "  " + r.sentReport + "  " + r.rcvReport + "  " +
           r.chapter + " " + r.name + " " + r.band + " " + r.mode + " " + r.comment;
}

std::string startUpLogLine(const QsoRecord& r) {
    return "  " + r.date + "  " + r.time + r.call + "  " + r.sentReport + " " + r.rcvReport + " " +
           r.chapter + " " + r.name + "  " + r.band + " " + r.mode + " " + r.comment;
}

std::string recentLogText(const std::vector<QsoRecord>& log, bool startUpLayout) {
    // Only the last kRecentLogLines records are shown, and a shorter log is shown whole.
    std::size_t first = log.size() > kRecentLogLines ? log.size() - kRecentLogLines : 0;
    std::string text;
    for (std::size_t i = first; i < log.size(); ++i) {
        text += startUpLayout ? startUpLogLine(log[i]) : recentLogLine(log[i]);
        text += "\r\n";
    }
    return text;
}

}  // namespace keybook
