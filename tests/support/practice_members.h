#pragma once
// A small history file's members for the practice tests: calls of every shape (a slash, a
// zero, repeated letters) with their chapters and names.

#include <vector>

#include "validation/history_file.h"

namespace keybook::test {

inline std::vector<HistoryRecord> practiceMembers() {
    return {{"W1AW", "101", "HIRAM"},   {"K2XY", "204", "ANN"},   {"N3ZZ", "330", "BOB"},
            {"VE3ABC", "455", "CLAIRE"}, {"AA4Q", "512", "DAN"},  {"KB5RT/P", "618", "EVE"},
            {"W6OPQ", "702", "FRED"},    {"K7LMN", "815", "GAIL"}, {"N8JK", "911", "HAL"},
            {"AB9CD", "120", "IDA"},     {"KC0XYZ", "733", "JO"},  {"WB2EEE", "205", "KIM"}};
}

}  // namespace keybook::test
