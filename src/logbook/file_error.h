#pragma once
// A failure that the operator sees as "Error number" and "Description" in a message box.
// The numbers are the classic BASIC run-time error numbers that contest operators know
// from older loggers (53 file not found, 61 disk full, 6 overflow, ...).

#include <stdexcept>
#include <string>

namespace keybook {

class KeybookError : public std::runtime_error {
public:
    KeybookError(int number, const std::string& description)
        : std::runtime_error(description), number_(number) {}
    int number() const { return number_; }
    std::string description() const { return what(); }

private:
    int number_;
};

class FileError : public KeybookError {
public:
    using KeybookError::KeybookError;
};

namespace error_number {
inline constexpr int kOverflow = 6;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIo = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kPathFileAccess = 75;
}  // namespace error_number

}  // namespace keybook
