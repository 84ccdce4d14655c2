#pragma once
// A small history file's members for the practice tests: calls of every shape (a slash, a
// zero, repeated letters) with their chapters and names.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "logbook/quoted_line.h"
#include "validation/history_file.h"

namespace keybook::test {

inline std::vector<HistoryRecord> practiceMembers() {
    return {{"W1AW", "101", "HIRAM"},   {"K2XY", "204", "ANN"},   {"N3ZZ", "330", "BOB"},
            {"VE3ABC", "455", "CLAIRE"}, {"AA4Q", "512", "DAN"},  {"KB5RT/P", "618", "EVE"},
            {"W6OPQ", "702", "FRED"},    {"K7LMN", "815", "GAIL"}, {"N8JK", "911", "HAL"},
            {"AB9CD", "120", "IDA"},     {"KC0XYZ", "733", "JO"},  {"WB2EEE", "205", "KIM"}};
}

// A history file of forty members whose chapters are in the supplied chapter table, so a
// contact with any of them passes the entry's checks; no call is one last letter away from
// another's.
inline std::string practiceHistoryFile() {
    const char* names[] = {"ZED", "BOB", "ANN", "SUE", "JIM", "PAT", "RON", "EVE"};
    std::string text;
    for (int i = 0; i < 40; ++i) {
        const std::string call = std::string("K") + char('0' + i % 10) + char('A' + i / 10) +
                                 char('A' + (i * 7) % 26);
        const std::string chapter = (i + 1 < 10 ? "00" : "0") + std::to_string(i + 1);
        text += formatQuotedLine(std::vector<std::string>{call, chapter, names[i % 8]}) + "\r\n";
    }
    return text;
}

// The words of what a caller sent ("TU 017 BOB"), as the operator copies them.
inline std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> out;
    std::string w;
    for (char c : text + " ") {
        if (c != ' ') {
            w += c;
        } else if (!w.empty()) {
            out.push_back(w);
            w.clear();
        }
    }
    return out;
}

// Every file of a data folder and its bytes, but the practice's own (its scores and its
// conditions): what the contest reads, to be compared before and after a practice.
inline std::map<std::string, std::string> contestFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("KeybookPractice") || !entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    return files;
}

}  // namespace keybook::test
