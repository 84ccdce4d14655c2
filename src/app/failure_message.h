#pragma once
// The one shape of every failure box: a heading row, the error number, its description and a
// row naming the operation, each row ended by CR LF. Two headings exist and operators know
// both spellings, so they stay as they always were.

#include <string>
#include <string_view>

#include "logbook/file_error.h"

namespace keybook {

inline constexpr std::string_view kLoggingFailureHead = "An unexpected error has occurred: ";
inline constexpr std::string_view kCheckFailureHead = "An unexpected error as occurred: ";
// The operation row of every failure met while counting from the log.
inline constexpr std::string_view kRecountOperation = "This error occurred reading the Log to reset counters";

inline std::string failureMessage(std::string_view head, int number, std::string_view description,
                                  std::string_view operation) {
    std::string text(head);
    text += "\r\nError number: " + std::to_string(number);
    text += "\r\nDescription: ";
    text += description;
    text += "\r\n";
    text += operation;
    text += "\r\n";
    return text;
}

inline std::string failureMessage(std::string_view head, const KeybookError& e,
                                  std::string_view operation) {
    return failureMessage(head, e.number(), e.description(), operation);
}

inline KeybookError overflowError() { return {error_number::kOverflow, "Overflow"}; }

}  // namespace keybook
