/*
 * Maps any spelling of a data file name onto the single name the file is created under, comparing
 * names without regard to ASCII letter case.
 */
#include "logbook/data_files.h"

#include <algorithm>

namespace keybook::files {

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    // Only A-Z are folded, so accented letters must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
           });
}

std::string canonicalName(std::string_view name) {
    static constexpr std::string_view kGroups[][2] = {
        {"RARovLog.txt", kQsoLog},
        {"cvqsolog.txt", kQsoLog},
        {"chapsworked.txt", kChaptersPhone},
        {"CWchapsworked.txt", kChaptersCw},
        {"DIGchapswrk.txt", kChaptersDigital},
        {"CVChapters.txt", kChapterTable},
    };
    for (const auto& [alias, canonical] : kGroups)
        if (sameNameIgnoringCase(name, alias)) return std::string(canonical);
    // A name outside every group comes back unchanged, in its own letter case.
    return std::string(name);
}

}  // namespace keybook::files
