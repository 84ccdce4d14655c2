/*
 * Turns a finished cross-check into text for the log manager: a CSV of questioned contacts, a
 * short summary, one report per participant and a table of all logs, plus the reader for Keybook
 * submission files. Every output reaches contacts through Questioned.log and Questioned.contact,
 * so the logs passed in must be the same vector, in the same order, that crossCheck was given.
 * Times kept as minutes since 1970 are turned back into calendar fields by civilOf for printing.
 * Through recordOf they also become QsoRecords, so participantReport can score the claimed and the
 * checked contacts the way a Keybook log is scored.
 */
#include "tools/cross_check_report.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "reports/submission_report.h"
#include "score/log_totals.h"

namespace keybook {
namespace {

// The order in which the summary lists the verdicts; each is printed even when its count is zero.
constexpr std::array kVerdicts = {Verdict::Nil, Verdict::Busted, Verdict::BadExchange,
                                  Verdict::Unique, Verdict::Dupe, Verdict::OutOfPeriod};

struct Civil {
    int year, month, day, hour, minute;
};

// The division floors rather than truncates for negative minutes: minute -1 gives days -1 and
// inDay 1439, that is 23:59 on the day before 1970-01-01.
Civil civilOf(long long minute) {
    const long long days = (minute >= 0 ? minute : minute - 1439) / 1440;
    const int inDay = static_cast<int>(minute - days * 1440);
    // Civil from days (proleptic Gregorian), the inverse of utcMinute.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March (mp 0 is March), so the leap day ends each counted year; the
    // month <= 2 step moves January and February into the following calendar year.
    const long long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day, inDay / 60, inDay % 60};
}

// A field holding a comma, quote, CR or LF is quoted with each inner quote doubled, so a"b becomes
// "a""b"; any other text is written as it is.
std::string csvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string dateText(const Civil& c) {
    char s[16];
    std::snprintf(s, sizeof s, "%04d-%02d-%02d", c.year, c.month, c.day);
    return s;
}

std::string timeText(const Civil& c) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d%02d", c.hour, c.minute);
    return s;
}

// The Keybook record of a contact, for the scoring.
QsoRecord recordOf(const PartyContact& c) {
    const Civil when = civilOf(c.minute);
    char date[16], time[8];
    // The date and time are rebuilt in the MM/DD/YYYY and HH:MM form of Keybook records, and a
    // logger's own DUPE mark is carried as the kCommentDupe comment so the scoring sees it too.
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", when.month, when.day, when.year);
    std::snprintf(time, sizeof time, "%02d:%02d", when.hour, when.minute);
    return QsoRecord::fromFields({c.call, "", "", c.rcvdChapter, c.rcvdName, std::string(def(c.band).chooser),
                                  std::string(def(c.mode).chooser), date, time,
                                  c.markedDupe ? std::string(kCommentDupe) : ""});
}

// Scores records through the same totals and report scoring as a submission and returns its final
// value.
long scoreOf(const std::vector<QsoRecord>& records) {
    return reportScore(totalsFromLog(records).counters, 0).final;
}

// Pointers into check.questioned for log l, in crossCheck's order; they stay valid only while
// check is unchanged.
std::vector<const Questioned*> questionedIn(const CrossCheck& check, std::size_t l) {
    std::vector<const Questioned*> out;
    for (const Questioned& q : check.questioned)
        if (q.log == l) out.push_back(&q);
    return out;
}

std::string contactLine(const PartyContact& c) {
    const Civil when = civilOf(c.minute);
    char line[96];
    std::snprintf(line, sizeof line, "%s %s  %-12s %4s m %-3s", dateText(when).c_str(), timeText(when).c_str(),
                  c.call.c_str(), std::string(def(c.band).chooser).c_str(), std::string(def(c.mode).cabrillo).c_str());
    return line;
}

// Counts log l's questioned entries whose verdict removes the contact, one per entry.
std::size_t removedIn(const CrossCheck& check, std::size_t l) {
    std::size_t n = 0;
    for (const Questioned* q : questionedIn(check, l)) n += removesContact(q->verdict);
    return n;
}

}  // namespace

// Every verdict but Unique removes the contact, Dupe and OutOfPeriod included.
bool removesContact(Verdict v) { return v != Verdict::Unique; }

// One row per Questioned in check's order; the calls and the detail go through csvField since they
// may hold commas or quotes, while the date, time, band, mode and verdict name are written bare.
std::string crossCheckCsv(const std::vector<PartyLog>& logs, const CrossCheck& check) {
    std::string out = "log,date,time,band,mode,call,verdict,detail\r\n";
    for (const Questioned& q : check.questioned) {
        const PartyContact& c = logs[q.log].contacts[q.contact];
        const Civil when = civilOf(c.minute);
        out += csvField(logs[q.log].call) + "," + dateText(when) + "," + timeText(when) + "," +
               std::string(def(c.band).chooser) + "," + std::string(def(c.mode).cabrillo) + "," +
               csvField(c.call) + "," + std::string(verdictName(q.verdict)) + "," + csvField(q.detail) + "\r\n";
    }
    return out;
}

std::string crossCheckSummary(const std::vector<PartyLog>& logs, const CrossCheck& check) {
    std::size_t contacts = 0;
    for (const PartyLog& l : logs) contacts += l.contacts.size();
    // counts[v] creates a zero entry for a verdict never seen, so the loop below prints every
    // verdict.
    std::map<Verdict, std::size_t> counts;
    for (const Questioned& q : check.questioned) ++counts[q.verdict];
    std::string out = std::to_string(logs.size()) + (logs.size() == 1 ? " log, " : " logs, ") +
                      std::to_string(contacts) + " contacts checked.\n";
    for (Verdict v : kVerdicts)
        out += "  " + std::string(verdictName(v)) + ": " + std::to_string(counts[v]) + "\n";
    // Logs whose clock fitted to zero are left out; a positive offset reads as fast, so +60 prints
    // "60 minutes fast".
    for (std::size_t l = 0; l < logs.size(); ++l)
        if (check.clockOffset[l] != 0)
            out += "  The clock of " + logs[l].call + " was " + std::to_string(std::abs(check.clockOffset[l])) +
                   " minutes " + (check.clockOffset[l] > 0 ? "fast" : "slow") + "; its times were fitted.\n";
    return out;
}

std::string participantReport(const std::vector<PartyLog>& logs, const CrossCheck& check, std::size_t l) {
    const PartyLog& log = logs[l];
    // A contact is marked once however many removing verdicts it has, so it leaves the checked
    // score once; Unique verdicts go to the kept list.
    std::vector<bool> removed(log.contacts.size(), false);
    std::string out = "Cross-check of the log of " + log.call + " (" + log.source + ")\r\n\r\n";
    std::string removedLines, questionedLines;
    for (const Questioned* q : questionedIn(check, l)) {
        const std::string line = "  " + contactLine(log.contacts[q->contact]) + "  " +
                                 std::string(verdictName(q->verdict)) + ": " + q->detail + "\r\n";
        if (removesContact(q->verdict)) {
            removed[q->contact] = true;
            removedLines += line;
        } else {
            questionedLines += line;
        }
    }
    // claimed holds every contact and checked the same records minus the removed ones, so the two
    // scores differ only by the removals.
    std::vector<QsoRecord> claimed, checked;
    for (std::size_t i = 0; i < log.contacts.size(); ++i) {
        claimed.push_back(recordOf(log.contacts[i]));
        if (!removed[i]) checked.push_back(claimed.back());
    }
    out += "Contacts removed:\r\n" + (removedLines.empty() ? "  none\r\n" : removedLines);
    out += "\r\nContacts questioned but kept:\r\n" + (questionedLines.empty() ? "  none\r\n" : questionedLines);
    if (check.clockOffset[l] != 0)
        out += "\r\nThe log's clock was found " + std::to_string(std::abs(check.clockOffset[l])) + " minutes " +
               (check.clockOffset[l] > 0 ? "fast" : "slow") + "; its times were fitted before matching.\r\n";
    out += "\r\nScore claimed (without bonus points): " + std::to_string(scoreOf(claimed)) + "\r\n";
    out += "Score checked (without bonus points): " + std::to_string(scoreOf(checked)) + "\r\n";
    return out;
}

std::string logsTable(const std::vector<PartyLog>& logs, const CrossCheck& check) {
    // A rate is the percentage of contacts removed: 3 of 40 gives 7.5. An empty log keeps rate 0
    // rather than dividing by zero.
    std::vector<std::size_t> order(logs.size());
    std::vector<double> rate(logs.size(), 0);
    for (std::size_t l = 0; l < logs.size(); ++l) {
        order[l] = l;
        if (!logs[l].contacts.empty())
            rate[l] = 100.0 * static_cast<double>(removedIn(check, l)) / static_cast<double>(logs[l].contacts.size());
    }
    // stable_sort keeps logs with equal rates in the order they were given.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return rate[a] > rate[b]; });
    std::string out = "Call          Contacts  Removed  Error rate  Clock\r\n";
    for (std::size_t l : order) {
        char line[128];
        // The clock prints with its sign, so a log found an hour slow shows -60 min.
        std::snprintf(line, sizeof line, "%-12s %9zu %8zu %10.1f%%  %+d min\r\n", logs[l].call.c_str(),
                      logs[l].contacts.size(), removedIn(check, l), rate[l], check.clockOffset[l]);
        out += line;
    }
    return out;
}

// Scans every line: heading lines give the call, chapter and name, the last heading seen winning,
// and rows after a "  Nr  Date" heading give the contacts.
std::optional<PartyLog> readSubmissionLog(std::string_view text, std::string source, std::string* why) {
    std::string call, chapter, name;
    std::vector<QsoRecord> records;
    // Returns the first word without blanks after the first occurrence of label, skipping blanks
    // before it, or empty when label is absent.
    auto wordAfter = [](std::string_view line, std::string_view label) -> std::string {
        const std::size_t at = line.find(label);
        if (at == std::string_view::npos) return {};
        std::size_t i = at + label.size();
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ') ++end;
        return std::string(line.substr(i, end - i));
    };
    bool inTable = false;
    for (std::size_t at = 0; at < text.size();) {
        // find gives npos for a last line with no newline; min clamps it to the text's end so that
        // line is still read.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with("  Chapter ") && line.find(" Number ") != std::string_view::npos)
            chapter = wordAfter(line, " Number ");
        if (line.starts_with("  Name ") && line.find(" Call ") != std::string_view::npos) {
            // The label "Name " is matched at its first occurrence, which the starts_with test
            // puts at the start of the line.
            name = wordAfter(line, "Name ");
            call = wordAfter(line, " Call ");
        }
        if (line.starts_with("  Nr  Date")) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // Number, date, time, station, sent, received, chapter, then the name (perhaps
        // empty), band, mode and a comment that may hold blanks.
        std::vector<std::string> w;
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && line[i] == ' ') ++i;
            const std::size_t from = i;
            while (i < line.size() && line[i] != ' ') ++i;
            if (i > from) w.emplace_back(line.substr(from, i - from));
        }
        // A row must start with a number and have at least nine words; a non-blank line that fails
        // this clears inTable until the next "  Nr  Date" heading.
        if (w.empty() || w[0].find_first_not_of("0123456789") != std::string::npos || w.size() < 9) {
            inTable = !w.empty() ? false : inTable;  // a blank line may end a page's table
            continue;
        }
        // The band is the first word from index 7 on that is a band code followed by a mode code,
        // so names of any length fit: with words 1, date, time, call, sent, rcvd, chapter, JOHN,
        // SMITH, band, mode, the band is at 9 and the name is JOHN SMITH. A row with no such pair
        // is dropped here.
        std::size_t band = 7;
        while (band + 1 < w.size() && !(bandOfCode(w[band]) && modeOfCode(w[band + 1]))) ++band;
        if (band + 1 >= w.size()) continue;
        std::string contactName, comment;
        for (std::size_t k = 7; k < band; ++k) contactName += (contactName.empty() ? "" : " ") + w[k];
        for (std::size_t k = band + 2; k < w.size(); ++k) comment += (comment.empty() ? "" : " ") + w[k];
        // The fields are in the same order recordOf uses, with the date and time taken from words
        // 1 and 2.
        records.push_back(QsoRecord::fromFields(
            {w[3], w[4], w[5], w[6], contactName, w[band], w[band + 1], w[1], w[2], comment}));
    }
    // Without a named station the file is refused even if rows were read; otherwise its contacts
    // are converted like a Keybook log, the heading's chapter and name standing as what was sent.
    if (call.empty()) {
        if (why) *why = "it is not a Keybook submission file (no log page names the station)";
        return std::nullopt;
    }
    return partyLogFromRecords(std::move(source), call, chapter, name, records);
}

}  // namespace keybook
