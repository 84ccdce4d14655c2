#pragma once
// What a contest robot asks of a Cabrillo log beyond the registration: the power, station,
// transmitter and assisted categories, the location and the operators; and the contest period,
// which the review and the cross-check judge contact times by. Asked once and kept in a file of
// its own in the data folder, which none of the contest's files or tools read.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/data_folder.h"

namespace keybook {

struct SubmissionDetails {
    std::string power, station, transmitter, assisted, location, operators;
    // UTC, "2026-12-12 1400" as a Cabrillo log writes its times; empty when not given. A contact
    // logged at the end or later is outside the period.
    std::string periodStart, periodEnd;
    friend bool operator==(const SubmissionDetails&, const SubmissionDetails&) = default;
};

inline constexpr std::string_view kSubmissionDetailsFile = "KeybookSubmission.txt";

// The choices Cabrillo 3.0 allows for the four categories, the usual one first.
inline constexpr std::array<std::string_view, 3> kPowers{"LOW", "HIGH", "QRP"};
inline constexpr std::array<std::string_view, 7> kStations{"FIXED", "PORTABLE", "MOBILE", "ROVER",
                                                           "EXPEDITION", "HQ", "SCHOOL"};
inline constexpr std::array<std::string_view, 5> kTransmitters{"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"};
inline constexpr std::array<std::string_view, 2> kAssisted{"NON-ASSISTED", "ASSISTED"};

// A file written before the period was asked reads with the period empty.
// Nothing when none are stored yet (or the file is damaged): they have not been asked.
std::optional<SubmissionDetails> readSubmissionDetails(const DataFolder&);
// Throws FileError; the old file stays when the write fails.
void writeSubmissionDetails(DataFolder&, const SubmissionDetails&);

}  // namespace keybook
