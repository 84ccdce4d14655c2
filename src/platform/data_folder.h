#pragma once
// The data folder: every data file is a bare name in it, matched without regard to case.
// Lines cross this seam as raw bytes without their line ends. Every call opens and closes
// its file, so no file stays open between operations.

#include <string>
#include <string_view>
#include <vector>

namespace keybook {

class DataFolder {
public:
    virtual ~DataFolder() = default;

    virtual bool exists(std::string_view name) const = 0;
    // Throws FileError (53 when the file is missing).
    virtual std::vector<std::string> readLines(std::string_view name) const = 0;
    // The line and its CR LF are on the disk when this returns; throws FileError otherwise.
    virtual void appendLine(std::string_view name, std::string_view line) = 0;
    // Replaces the whole file, or leaves the old one as it was when that fails.
    virtual void writeLines(std::string_view name, const std::vector<std::string>& lines) = 0;
    // Creates a missing file empty; leaves an existing one as it is.
    virtual void ensureExists(std::string_view name) = 0;
    // Throws FileError 53 when the file is missing.
    virtual void remove(std::string_view name) = 0;
};

}  // namespace keybook
