/*
 * Checks a log contact by contact for what a log manager would question, and formats the findings.
 * reviewLog walks the log once in order. It keeps the first contact per call, band and mode to
 * find dupes, the last contact per call to compare chapter and name, and the last readable date
 * and time to check order. A call the log has not met yet is compared with the history file, and a
 * call unknown there too is compared with members one character away. uniqueCalls and
 * uniqueCallsLine report calls found nowhere else, readReviewInput gathers every input from the
 * data folder, and reviewLine formats one finding.
 */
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
#include "logbook/submission_details.h"
#include "tools/cross_check.h"
#include "tools/near_calls.h"
#include "validation/call_plausibility.h"
#include "validation/history_file.h"

namespace keybook {
namespace {

// mm/dd/yyyy and hh:mm as one number that grows with time; nothing when unreadable.
std::optional<long long> momentOf(const QsoRecord& r) {
    // Each field counts only below the next multiplier (13 months, 32 days, 24 hours, 60 minutes),
    // so while the fields stay in their calendar ranges, a later moment always gives a larger
    // number.
    const std::string d = trimBlanks(r.date), t = trimBlanks(r.time);
    int month = 0, day = 0, year = 0, hour = 0, minute = 0;
    // Fewer than three numbers read gives nothing; characters after the year are not looked at.
    if (std::sscanf(d.c_str(), "%2d/%2d/%4d", &month, &day, &year) != 3) return std::nullopt;
    if (std::sscanf(t.c_str(), "%2d:%2d", &hour, &minute) != 2) return std::nullopt;
    // For example, 12/06/2026 14:00 gives ((((2026*13+12)*32+6)*24+14)*60+0 = 1214217480.
    return (((static_cast<long long>(year) * 13 + month) * 32 + day) * 24 + hour) * 60 + minute;
}

// Needs only the date, so a contact with an unreadable time still has its year checked.
std::optional<int> yearOf(const QsoRecord& r) {
    int month = 0, day = 0, year = 0;
    if (std::sscanf(trimBlanks(r.date).c_str(), "%2d/%2d/%4d", &month, &day, &year) != 3)
        return std::nullopt;
    return year;
}

std::string when(const QsoRecord& r) { return trimBlanks(r.date) + " " + trimBlanks(r.time); }

// "chapter 042 here, 043 in the history file" when the two differ and both are known.
void compare(std::vector<std::string>& reasons, const char* what, const std::string& here,
             const std::string& there, const std::string& where, const std::string& kind = "") {
    // An empty side means unknown, which is not a difference and gives no reason.
    if (here.empty() || there.empty() || here == there) return;
    reasons.push_back(std::string(what) + " " + here + " here, " + there + " " + where + kind);
}

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The names an operator gives one contact and the history file (or the last contact) another
// for the same person: the given name and the name it is called by.
constexpr std::pair<std::string_view, std::string_view> kNicknames[] = {
    {"ROBERT", "BOB"},    {"ROBERT", "ROB"},   {"ROBERT", "BOBBY"}, {"WILLIAM", "BILL"},
    {"WILLIAM", "WILL"},  {"WILLIAM", "BILLY"}, {"RICHARD", "DICK"}, {"RICHARD", "RICK"},
    {"RICHARD", "RICH"},  {"JAMES", "JIM"},    {"JAMES", "JIMMY"},  {"MICHAEL", "MIKE"},
    {"THOMAS", "TOM"},    {"DAVID", "DAVE"},   {"JOSEPH", "JOE"},   {"CHARLES", "CHUCK"},
    {"CHARLES", "CHARLIE"}, {"EDWARD", "ED"},  {"EDWARD", "TED"},   {"ANTHONY", "TONY"},
    {"KENNETH", "KEN"},   {"DONALD", "DON"},   {"RONALD", "RON"},   {"GERALD", "JERRY"},
    {"ELIZABETH", "LIZ"}, {"ELIZABETH", "BETH"}, {"MARGARET", "PEG"}, {"KATHERINE", "KATE"},
    {"PATRICIA", "PAT"},  {"SUSAN", "SUE"},    {"DEBORAH", "DEB"},  {"STEPHEN", "STEVE"},
    {"STEVEN", "STEVE"},  {"LAWRENCE", "LARRY"}, {"HAROLD", "HAL"}, {"HENRY", "HANK"},
    {"JOHN", "JACK"},     {"ALBERT", "AL"},    {"ALAN", "AL"},      {"GREGORY", "GREG"},
};

// Edits (a letter changed, added or dropped) from one name to the other, up to 3.
int nameEdits(std::string_view a, std::string_view b) {
    // When the lengths differ by more than 3, at least that many letters must be added or dropped,
    // so the table is skipped.
    if (a.size() > b.size() + 3 || b.size() > a.size() + 3) return 3;
    // One row of the edit table: row[j] is the number of edits from the first i letters of a to
    // the first j letters of b.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // diagonal keeps the previous row's value at j-1 before the row is overwritten.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // The cheapest of dropping a letter, adding one, or changing one (free when the
            // letters match); "JON" to "JOHN" costs 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    // Capped at 3, because callers only ask whether the count is at most 1 or 2.
    return std::min(row[b.size()], 3);
}

// A log checker takes a name spelt another way, or the short form of it, for the same name; a
// different name is a wrong exchange.
std::string nameKind(const std::string& here, const std::string& there) {
    const std::string a = upperCase(here), b = upperCase(there);
    // Both names need two letters, so a lone initial is never taken as the short form; "CHRIS" and
    // "CHRISTOPHER" count.
    const bool prefix = a.size() >= 2 && b.size() >= 2 && (a.starts_with(b) || b.starts_with(a));
    bool nickname = false;
    for (const auto& [full, short_] : kNicknames)
        nickname |= (a == full && b == short_) || (a == short_ && b == full);
    // Names of six or more letters may be two edits apart: "STEVEN" and "STEPHEN" differ by one
    // change and one dropped letter, which is 2. "BOB" and "ROB" are one edit apart, within the 1
    // allowed, while "TOM" and "JIM" need 2 and count as different names.
    const int allowed = std::max(a.size(), b.size()) >= 6 ? 2 : 1;
    return prefix || nickname || nameEdits(a, b) <= allowed ? " (spelling or nickname)" : " (a different name)";
}

}  // namespace

std::vector<ReviewFinding> reviewLog(const ReviewInput& in) {
    std::vector<ReviewFinding> found;
    // Holds the first contact of each trimmed call, band and mode; emplace never replaces it, so a
    // later repeat is reported against the first.
    std::map<std::tuple<std::string, std::string, std::string>, const QsoRecord*> workedOn;
    // Holds the latest contact with each call, which is replaced after every contact.
    std::map<std::string, const QsoRecord*> lastWith;
    // The last readable moment and its contact; an unreadable contact leaves both unchanged.
    std::optional<long long> previousMoment;
    const QsoRecord* previous = nullptr;
    // The index holds views into in.historyText, which lives as long as `in` does.
    const HistoryIndex history(in.historyText);
    const LoggedChapterCheck chapterTable(in.chapterTable);
    const std::vector<std::string_view> members = history.calls();
    // The ids passed to visit index `members`, which is why `members` is handed to visit with the
    // call.
    const NeighbourIndex nearMembers(members);
    const std::optional<ContestPeriod> period = contestPeriod(in.periodStart, in.periodEnd, nullptr);

    for (std::size_t i = 0; i < in.log.size(); ++i) {
        const QsoRecord& r = in.log[i];
        const std::string call = trimBlanks(r.call), chapter = trimBlanks(r.chapter),
                          name = trimBlanks(r.name);
        std::vector<std::string> reasons;

        // Each check adds its own reason, so one contact can give several findings.
        if (!isPlausibleCall(call)) reasons.push_back("the call is not a plausible call sign");
        // An empty chapter table refuses nothing.
        if (chapterTable.refuses(r.chapter))
            reasons.push_back("chapter " + chapter + " is not in the chapter table");

        const auto key = std::make_tuple(call, trimBlanks(r.band), trimBlanks(r.mode));
        const auto earlier = workedOn.find(key);
        // A repeat is a finding unless its comment carries the dupe mark.
        if (earlier != workedOn.end() && r.comment != kCommentDupe)
            reasons.push_back("worked on " + std::get<1>(key) + " " + std::get<2>(key) + " before (" +
                              when(*earlier->second) + ") and not marked DUPE");
        // The mark keeps a counted contact out of the score.
        if (earlier == workedOn.end() && trimBlanks(r.comment) == kCommentDupe)
            reasons.push_back("marked DUPE, but not worked on " + std::get<1>(key) + " " + std::get<2>(key) +
                              " before; it is not counted");
        workedOn.emplace(key, &r);

        // A call already worked in this log is compared with its latest contact rather than with
        // the history file, so a name the operator changed is reported once, where it changed.
        if (auto it = lastWith.find(call); it != lastWith.end()) {
            const QsoRecord& before = *it->second;
            compare(reasons, "chapter", chapter, trimBlanks(before.chapter), "on " + when(before));
            compare(reasons, "name", name, trimBlanks(before.name), "on " + when(before),
                    nameKind(name, trimBlanks(before.name)));
        } else if (auto known = history.find(call)) {
            compare(reasons, "chapter", chapter, trimBlanks(known->chapter), "in the history file");
            compare(reasons, "name", name, trimBlanks(known->name), "in the history file",
                    nameKind(name, trimBlanks(known->name)));
        } else if (isPlausibleCall(call)) {
            // A call no member has, one character from a member's: most often the member's
            // call copied wrong, which costs the contact and the penalty with it.
            std::vector<std::string> near;
            // visit reports each member once; sorting makes the order of the names the same from
            // run to run.
            nearMembers.visit(call, members, [&](std::uint32_t id) { near.emplace_back(members[id]); });
            std::sort(near.begin(), near.end());
            if (!near.empty()) {
                std::string named;
                // Gives, for example, "not a member; K1ABC or K1ABD are".
                for (const std::string& n : near) named += (named.empty() ? "" : " or ") + n;
                reasons.push_back("not a member; " + named + (near.size() == 1 ? " is" : " are"));
            }
        }
        // Updated only after the comparisons, so they saw the contact before this one.
        lastWith[call] = &r;

        const std::optional<long long> moment = momentOf(r);
        // A contact whose moment cannot be read is not compared, and the next one is compared with
        // the last readable contact. For example, 14:05 logged after 14:10 is reported.
        if (!moment) reasons.push_back("the date or time cannot be read");
        else if (previousMoment && *moment < *previousMoment)
            reasons.push_back("logged before the contact above it (" + when(*previous) + ")");
        if (moment) {
            previousMoment = moment;
            previous = &r;
        }
        // The period is half-open: a contact in the period's last minute (its end value) is
        // outside.
        if (const std::optional<long long> m = recordMinute(r);
            m && period && (*m < period->first || *m >= period->second))
            reasons.push_back("outside the contest period (" + trimBlanks(in.periodStart) + " to " +
                              trimBlanks(in.periodEnd) + " UTC)");
        // Skipped when the date or the contest year is unknown.
        if (const std::optional<int> year = yearOf(r); year && in.contestYear && *year != *in.contestYear)
            reasons.push_back("dated " + std::to_string(*year) + ", the contest year is " +
                              std::to_string(*in.contestYear));

        // Records are numbered from 1 in log order.
        for (std::string& reason : reasons)
            found.push_back({i + 1, trimBlanks(r.date), trimBlanks(r.time), call, std::move(reason)});
    }
    return found;
}

UniqueCalls uniqueCalls(const ReviewInput& in) {
    UniqueCalls out;
    // Counts every record, dupes and unreadable ones included.
    out.contacts = in.log.size();
    const HistoryIndex history(in.historyText);
    // With no history file there is nothing to judge by, so the list stays empty and
    // uniqueCallsLine returns nothing.
    if (history.calls().empty()) return out;
    const NeighbourIndex nearMembers(history.calls());
    std::map<std::string, int> worked;
    // Counted by call alone across bands and modes, so a call worked on two bands is not unique.
    for (const QsoRecord& r : in.log) ++worked[trimBlanks(r.call)];
    for (const QsoRecord& r : in.log) {
        const std::string call = trimBlanks(r.call);
        // Since each call kept was worked once, no call appears twice in the list, and the calls
        // keep log order.
        if (worked[call] != 1 || !isPlausibleCall(call) || history.find(call)) continue;
        bool nearMember = false;
        // A call one character from a member's is taken as a copying error, which reviewLog
        // reports, not as a unique call.
        nearMembers.visit(call, history.calls(), [&](std::uint32_t) { nearMember = true; });
        if (!nearMember) out.calls.push_back(call);
    }
    return out;
}

std::string uniqueCallsLine(const UniqueCalls& u) {
    // Built by uniqueCalls, a non-empty list implies at least one contact, so the share below
    // never divides by zero.
    if (u.calls.empty()) return {};
    char share[32];
    // 3 calls in 120 contacts gives 100*3/120 = "2.5".
    std::snprintf(share, sizeof share, "%.1f", 100.0 * static_cast<double>(u.calls.size()) /
                                                    static_cast<double>(u.contacts));
    std::string line = std::to_string(u.calls.size()) + " of " + std::to_string(u.contacts) + " contacts (" +
                       share + " %) are with calls found nowhere else (not in the history file, worked once):";
    // The first call follows the colon after a blank; the others follow ", ".
    for (std::size_t i = 0; i < u.calls.size(); ++i) line += (i ? ", " : " ") + u.calls[i];
    return line;
}

ReviewInput readReviewInput(const DataFolder& files) {
    ReviewInput in;
    // Outside the try, so a log that cannot be read throws out of this function.
    in.log = readLog(files);
    // A file that cannot be read counts as empty, and its checks find nothing: an empty history
    // has no members, and an empty chapter table refuses nothing.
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
    // The year is set only when it reads as a number above zero; otherwise the year check is left
    // out.
    if (std::sscanf(std::string(text).c_str(), "%d", &year) == 1 && year > 0) in.contestYear = year;
    // Without submission details the period stays empty and the period check is skipped.
    if (const std::optional<SubmissionDetails> d = readSubmissionDetails(files)) {
        in.periodStart = d->periodStart;
        in.periodEnd = d->periodEnd;
    }
    return in;
}

std::string reviewLine(const ReviewFinding& f) {
    std::string call = f.call;
    // Pads the call to 8 columns so the reasons line up ("K1ABC" becomes "K1ABC   "); a longer
    // call is kept whole and shifts its reason right.
    call.resize(std::max<std::size_t>(call.size(), 8), ' ');
    return f.date + " " + f.time + "  " + call + "  " + f.reason;
}

}  // namespace keybook
