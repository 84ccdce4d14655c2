/*
 * Gives DataFolder its shared operations, built only on its virtual file calls: reading lines
 * through LineCursor, writing lines with CR LF ends, keeping a copy under a new name, and moving a
 * set of files into a freshly named folder with rollback.
 */
#include "platform/data_folder.h"

#include "logbook/file_error.h"

namespace keybook {

std::vector<std::string> DataFolder::readLines(std::string_view name) const {
    const std::string text = readText(name);
    std::vector<std::string> lines;
    LineCursor cursor(text);
    for (std::string_view line; cursor.next(line);) lines.emplace_back(line);
    return lines;
}

void DataFolder::keepAs(std::string_view from, std::string_view to) {
    // Checked first, so the copy never overwrites an existing `to`.
    if (exists(to)) throw FileError(error_number::kFileAlreadyExists, "File already exists");
    writeText(to, readText(from));
}

namespace {

std::string linesWithCrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

void DataFolder::writeLines(std::string_view name, const std::vector<std::string>& lines) {
    writeText(name, linesWithCrLf(lines));
}

void DataFolder::writeLinesIfChanged(std::string_view name, const std::vector<std::string>& lines) {
    const std::string bytes = linesWithCrLf(lines);
    try {
        // Compares exact bytes, line ends included, so a file that has LF ends or a last line
        // without CR LF is written again.
        if (exists(name) && readText(name) == bytes) return;
    } catch (const FileError&) {
        // Unreadable: written anew.
    }
    writeText(name, bytes);
}

std::string DataFolder::moveIntoNewFolder(const std::vector<std::string_view>& names,
                                          std::string_view folder) {
    std::string used(folder);
    // Tries the bare name first, then n = 2, 3, …: with "Old" taken once, the second pass creates
    // "Old (2)". Any error other than an existing name leaves at once.
    for (int n = 2;; ++n) {
        try {
            createFolder(used);
            break;
        } catch (const KeybookError& e) {
            if (e.number() != error_number::kFileAlreadyExists) throw;
            used = std::string(folder) + " (" + std::to_string(n) + ")";
        }
    }
    std::vector<std::string> moved;
    try {
        for (std::string_view name : names)
            if (std::optional<std::string> onDisk = moveIntoFolder(name, used))
                moved.push_back(std::move(*onDisk));
    } catch (const KeybookError&) {
        for (const std::string& onDisk : moved) {
            try {
                moveBackFromFolder(used, onDisk);
            } catch (const KeybookError&) {
                // Still in the folder, so still on disk; the folder stays for it.
            }
        }
        // The folder goes only if every file came back; then the original error is thrown on.
        removeEmptyFolder(used);
        throw;
    }
    return used;
}

}  // namespace keybook
