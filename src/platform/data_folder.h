#pragma once
// The data folder: every data file is a bare name in it, matched without regard to case.
// Lines cross this seam as raw bytes without their line ends. Every call opens and closes
// its file, so no file stays open between operations.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace keybook {

// Walks the lines of a text as views into it, without their CR LF (or LF); a last line
// without a line end counts too.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        std::size_t lf = rest_.find('\n');
        line = rest_.substr(0, lf);
        rest_ = lf == std::string_view::npos ? std::string_view{} : rest_.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

private:
    std::string_view rest_;
};

// Walks only the lines that contain `needle`, in order: a check that looks for one call
// sign need not split the thousands of lines that cannot hold it.
class LinesContaining {
public:
    LinesContaining(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t hit = text_.find(needle_, pos_);
        if (hit == std::string_view::npos) {
            pos_ = text_.size();
            return false;
        }
        std::size_t start = hit == 0 ? std::string_view::npos : text_.rfind('\n', hit - 1);
        start = start == std::string_view::npos ? 0 : start + 1;
        if (start < pos_) start = pos_;
        std::size_t lf = text_.find('\n', hit);
        std::size_t end = lf == std::string_view::npos ? text_.size() : lf;
        pos_ = lf == std::string_view::npos ? text_.size() : lf + 1;
        line = text_.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }

private:
    std::string_view text_, needle_;
    std::size_t pos_ = 0;
};

class DataFolder {
public:
    virtual ~DataFolder() = default;

    // Where the folder is, as the operator would look for it; empty when it is nowhere on disk.
    virtual std::string location() const { return {}; }

    virtual bool exists(std::string_view name) const = 0;
    // The file's bytes as they are. Throws FileError (53 when the file is missing).
    virtual std::string readText(std::string_view name) const = 0;
    // The file's lines without their CR LF (or LF). Throws FileError.
    std::vector<std::string> readLines(std::string_view name) const;
    // The line and its CR LF are on the disk when this returns; throws FileError otherwise.
    virtual void appendLine(std::string_view name, std::string_view line) = 0;
    // Replaces the whole file, or leaves the old one as it was when that fails.
    virtual void writeText(std::string_view name, std::string_view bytes) = 0;
    // The same, each line ended by CR LF.
    void writeLines(std::string_view name, const std::vector<std::string>& lines);
    // The same, but a file that already holds exactly these lines is left alone: nothing is
    // written, and nothing waits for the disk.
    void writeLinesIfChanged(std::string_view name, const std::vector<std::string>& lines);
    // Keeps the file `from` is now under the new name `to` as well, as it is: a later
    // writeText of `from` puts a new file in its place and leaves `to` as it was. A second
    // name of the same file where the disk allows it (nothing copied), else a copy. Throws
    // FileError, also when `to` exists.
    virtual void keepAs(std::string_view from, std::string_view to);
    // Creates a missing file empty; leaves an existing one as it is.
    virtual void ensureExists(std::string_view name) = 0;
    // Throws FileError 53 when the file is missing.
    virtual void remove(std::string_view name) = 0;
    // Gives a file another name, replacing a file of that name in one step. Throws FileError.
    virtual void rename(std::string_view from, std::string_view to) = 0;

    // Folders inside the data folder, where files are kept aside instead of deleted.
    // Creates an empty folder; throws FileError 58 when the name is taken.
    virtual void createFolder(std::string_view folder) = 0;
    // Moves the file a name reaches into such a folder under its name on disk, which it
    // returns; nothing when there is no such file. Throws FileError.
    virtual std::optional<std::string> moveIntoFolder(std::string_view name,
                                                      std::string_view folder) = 0;
    // Puts a file that moveIntoFolder moved back where it was. Throws FileError.
    virtual void moveBackFromFolder(std::string_view folder, std::string_view onDiskName) = 0;
    // Removes a folder when it is empty and leaves it otherwise.
    virtual void removeEmptyFolder(std::string_view folder) = 0;

    // Removes the half-written copies a program ended during writeText leaves; the files
    // they were to replace are whole. Only while the folder is held (one Keybook on it).
    virtual void removeUnfinishedWrites() {}

    // Moves the files among `names` that exist into a new folder named `folder`, or
    // "folder (2)", "(3)" ... when that name is taken, so no earlier folder is touched; returns
    // the name used. All of them are moved or none: when one cannot be, those already moved
    // are put back and the FileError is thrown.
    std::string moveIntoNewFolder(const std::vector<std::string_view>& names, std::string_view folder);
};

}  // namespace keybook
