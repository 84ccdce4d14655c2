#include "tools/log_review.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "logbook/data_files.h"
#include "logbook/file_error.h"
#include "logbook/log_file.h"
#include "logbook/quoted_line.h"
#include "logbook/registration_record.h"
#include "validation/call_plausibility.h"
#include "validation/history_file.h"

namespace keybook {
namespace {

// mm/dd/yyyy and hh:mm as one number that grows with time; nothing when unreadable.
std::optional<long long> momentOf(const QsoRecord& r) {
    const std::string d = trimBlanks(r.date), t = trimBlanks(r.time);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    if (std::sscanf(d.c_str(), "%2d/%2d/%4d", &month, &day, &year) != 3) return std::nullopt;
    if (std::sscanf(t.c_str(), "%2d:%2d", &hour, &minute) != 2) return std::nullopt;
    return (((static_cast<long long>(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute;
}

std::optional<int> yearOf(const QsoRecord& r) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(trimBlanks(r.date).c_str(), "%2d/%2d/%4d", &month, &day, &year) != 3)
        return std::nullopt;
    return year;
}

std::string when(const QsoRecord& r) { return trimBlanks(r.date) + " " + trimBlanks(r.time); }

// "chapter 042 here, 043 in the history file" when the two differ and both are known.
void compare(std::vector<std::string>& reasons, const char* what, const std::string& here,
             const std::string& there, const std::string& where) {
    if (here.empty() || there.empty() || here == there) return;
    reasons.push_back(std::string(what) + " " + here + " here, " + there + " " + where);
}

}  // namespace

std::vector<ReviewFinding> reviewLog(const ReviewInput& in) {
    std::vector<ReviewFinding> found;
    std::map<std::tuple<std::string, std::string, std::string>, const QsoRecord*> workedOn;
    std::map<std::string, const QsoRecord*> lastWith;
    std::optional<long long> previousMoment;
    const QsoRecord* previous = nullptr;
    const HistoryIndex history(in.historyText);
    const LoggedChapterCheck chapterTable(in.chapterTable);

    for (std::size_t i = 0; i < in.log.size(); ++i) {
        const QsoRecord& r = in.log[i];
        const std::string call = trimBlanks(r.call), chapter = trimBlanks(r.chapter),
                          name = trimBlanks(r.name);
        std::vector<std::string> reasons;

        if (!isPlausibleCall(call)) reasons.push_back("the call is not a plausible call sign");
        if (chapterTable.refuses(r.chapter))
            reasons.push_back("chapter " + chapter + " is not in the chapter table");

        const auto key = std::make_tuple(call, trimBlanks(r.band), trimBlanks(r.mode));
        if (auto it = workedOn.find(key); it != workedOn.end() && r.comment != kCommentDupe)
            reasons.push_back("worked on " + std::get<1>(key) + " " + std::get<2>(key) + " before (" +
                              when(*it->second) + ") and not marked DUPE");
        workedOn.emplace(key, &r);

        if (auto it = lastWith.find(call); it != lastWith.end()) {
            const QsoRecord& before = *it->second;
            compare(reasons, "chapter", chapter, trimBlanks(before.chapter), "on " + when(before));
            compare(reasons, "name", name, trimBlanks(before.name), "on " + when(before));
        } else if (auto known = history.find(call)) {
            compare(reasons, "chapter", chapter, trimBlanks(known->chapter), "in the history file");
            compare(reasons, "name", name, trimBlanks(known->name), "in the history file");
        }
        lastWith[call] = &r;

        const std::optional<long long> moment = momentOf(r);
        if (!moment) reasons.push_back("the date or time cannot be read");
        else if (previousMoment && *moment < *previousMoment)
            reasons.push_back("logged before the contact above it (" + when(*previous) + ")");
        if (moment) {
            previousMoment = moment;
            previous = &r;
        }
        if (const std::optional<int> year = yearOf(r); year && in.contestYear && *year != *in.contestYear)
            reasons.push_back("dated " + std::to_string(*year) + ", the contest year is " +
                              std::to_string(*in.contestYear));

        for (std::string& reason : reasons)
            found.push_back({i + 1, trimBlanks(r.date), trimBlanks(r.time), call, std::move(reason)});
    }
    return found;
}

ReviewInput readReviewInput(const DataFolder& files) {
    ReviewInput in;
    in.log = readLog(files);
    auto optional = [&](std::string_view name) {
        try {
            return files.readText(name);
        } catch (const FileError&) {
            return std::string{};
        }
    };
    in.historyText = optional(files::kHistory);
    in.chapterTable = parseChapterTable(optional(files::kChapterTable));
    const std::string registration = optional(files::kLogOn);
    const std::vector<std::string> fields =
        parseQuotedLine(std::string_view(registration).substr(0, registration.find('\r')));
    int year = 0;
    const std::string_view text = reg::field(fields, reg::kYear);
    if (std::sscanf(std::string(text).c_str(), "%d", &year) == 1 && year > 0) in.contestYear = year;
    return in;
}

std::string reviewLine(const ReviewFinding& f) {
    std::string call = f.call;
    call.resize(std::max<std::size_t>(call.size(), 8), ' ');
    return f.date + " " + f.time + "  " + call + "  " + f.reason;
}

}  // namespace keybook
