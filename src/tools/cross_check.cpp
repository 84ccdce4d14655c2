#include "tools/cross_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "tools/near_calls.h"
#include "validation/entry_text.h"

namespace keybook {
namespace {

std::string upper(std::string_view text) {
    std::string out = trimBlanks(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A call as the checker compares it: upper case, and Keybook's slashed zero (Windows-1252
// 0xD8, which its logs may hold) as the zero every other logger writes.
std::string callOf(std::string_view text) {
    std::string out = upper(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) == 0xD8 || static_cast<unsigned char>(c) == 0xF8) c = '0';
    return out;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Cabrillo's frequency field: kilohertz on HF, or the band's name above 30 MHz ("50", "144").
std::optional<Band> bandOfCabrillo(std::string_view field) {
    const std::optional<long> value = wholeNumberOf(field);
    if (!value) return std::nullopt;
    for (const BandDef& b : kBandDefs)
        if (b.cabrillo == std::to_string(*value) && *value < 1000) return b.band;
    return bandOfFrequency(static_cast<long long>(*value) * 1000);
}

std::optional<Mode> modeOfCabrillo(std::string_view field) {
    const std::string m = upper(field);
    if (m == "CW") return Mode::Cw;
    for (const char* phone : {"PH", "SSB", "USB", "LSB", "FM", "AM"})
        if (m == phone) return Mode::Phone;
    for (const char* digital : {"RY", "DG", "RTTY", "DIG", "DATA", "PSK", "PSK31", "FT8", "FT4"})
        if (m == digital) return Mode::Digital;
    return std::nullopt;
}

bool looksLikeCall(std::string_view word) {
    bool letter = false, digit = false;
    for (char c : word) {
        letter |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        digit |= c >= '0' && c <= '9';
    }
    return letter && digit && word.size() >= 3;
}

// "2026-12-06" and "1403".
std::optional<long long> cabrilloMinute(std::string_view date, std::string_view time) {
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || time.size() != 4) return std::nullopt;
    const auto number = [](std::string_view s) { return wholeNumberOf(s); };
    const auto y = number(date.substr(0, 4)), mo = number(date.substr(5, 2)), d = number(date.substr(8, 2));
    const auto h = number(time.substr(0, 2)), mi = number(time.substr(2, 2));
    if (!y || !mo || !d || !h || !mi) return std::nullopt;
    return utcMinute(static_cast<int>(*y), static_cast<int>(*mo), static_cast<int>(*d),
                     static_cast<int>(*h), static_cast<int>(*mi));
}

bool sameChapter(std::string_view logged, std::string_view sent) {
    const std::optional<long> a = wholeNumberOf(logged), b = wholeNumberOf(sent);
    if (a && b) return *a == *b;
    return upper(logged) == upper(sent);
}

// One contact of one log, found again by the log, the other call, band and mode. Dupes are
// gone before the table is built, so each key names at most one contact.
struct Keyed {
    std::uint64_t key;
    std::uint32_t contact;
};

std::uint64_t keyOf(std::size_t log, std::uint32_t callId, Band band, Mode mode) {
    return (static_cast<std::uint64_t>(log) << 32) | (static_cast<std::uint64_t>(callId) << 6) |
           (static_cast<std::uint64_t>(band) << 2) | static_cast<std::uint64_t>(mode);
}

constexpr std::uint32_t kNone = UINT32_MAX;

struct Party {
    const std::vector<PartyLog>& logs;
    std::unordered_map<std::string_view, std::uint32_t> callIds;
    std::vector<std::string_view> callOf;           // by id
    std::vector<std::uint32_t> ownerOf;             // by call id: the log it sent, or kNone
    std::vector<std::uint32_t> holders;             // by call id: logs that hold it
    std::vector<std::uint32_t> logCall;             // by log: its station's call id
    std::vector<std::vector<std::uint32_t>> otherId;  // by log and contact
    std::vector<Keyed> table;                       // sorted by key

    explicit Party(const std::vector<PartyLog>& l) : logs(l) {}

    std::uint32_t idOf(std::string_view call) {
        const auto [it, added] = callIds.emplace(call, static_cast<std::uint32_t>(callOf.size()));
        if (added) callOf.push_back(call);
        return it->second;
    }
    std::uint32_t find(std::size_t log, std::uint32_t callId, Band band, Mode mode) const {
        const std::uint64_t key = keyOf(log, callId, band, mode);
        const auto it = std::lower_bound(table.begin(), table.end(), key,
                                         [](const Keyed& k, std::uint64_t v) { return k.key < v; });
        return it != table.end() && it->key == key ? it->contact : kNone;
    }
};

long long median(std::vector<long long>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

std::optional<long long> utcMinute(int year, int month, int day, int hour, int minute) {
    if (year < 1900 || year > 9999 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59)
        return std::nullopt;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days from civil (proleptic Gregorian), 1970-01-01 being day 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    return days * 1440 + hour * 60 + minute;
}

// A Keybook record's "12/06/2026" and "14:03", as the log stores them.
std::optional<long long> recordMinute(const QsoRecord& r) {
    const std::string date = trimBlanks(r.date), time = trimBlanks(r.time);
    if (date.size() != 10 || date[2] != '/' || date[5] != '/' || time.size() != 5 || time[2] != ':')
        return std::nullopt;
    const auto mo = wholeNumberOf(date.substr(0, 2)), d = wholeNumberOf(date.substr(3, 2)),
               y = wholeNumberOf(date.substr(6, 4)), h = wholeNumberOf(time.substr(0, 2)),
               mi = wholeNumberOf(time.substr(3, 2));
    if (!y || !mo || !d || !h || !mi) return std::nullopt;
    return utcMinute(static_cast<int>(*y), static_cast<int>(*mo), static_cast<int>(*d),
                     static_cast<int>(*h), static_cast<int>(*mi));
}

std::optional<ContestPeriod> contestPeriod(std::string_view start, std::string_view end, std::string* why) {
    const std::string from = trimBlanks(start), to = trimBlanks(end);
    if (from.empty() && to.empty()) return std::nullopt;
    auto moment = [](const std::string& text) -> std::optional<long long> {
        const std::size_t space = text.find(' ');
        if (space == std::string::npos) return std::nullopt;
        std::string time = trimBlanks(text.substr(space + 1));
        if (time.size() == 5 && time[2] == ':') time.erase(2, 1);
        return cabrilloMinute(text.substr(0, space), time);
    };
    const std::optional<long long> a = moment(from), b = moment(to);
    std::string problem;
    if (!a) problem = "the start \"" + from + "\" is not a UTC date and time like 2026-12-12 1400";
    else if (!b) problem = "the end \"" + to + "\" is not a UTC date and time like 2026-12-13 0200";
    else if (*b <= *a) problem = "the end " + to + " is not after the start " + from;
    if (!problem.empty()) {
        if (why) *why = problem;
        return std::nullopt;
    }
    return ContestPeriod{*a, *b};
}

std::string_view verdictName(Verdict v) {
    switch (v) {
        case Verdict::Nil: return "NIL";
        case Verdict::Busted: return "BUSTED";
        case Verdict::BadExchange: return "BAD-EXCHANGE";
        case Verdict::Unique: return "UNIQUE";
        case Verdict::Dupe: return "DUPE";
        case Verdict::OutOfPeriod: return "OUT-OF-PERIOD";
    }
    return "";
}

std::optional<PartyLog> readCabrilloLog(std::string_view text, std::string source, std::string* why) {
    PartyLog log;
    log.source = std::move(source);
    bool started = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        const std::vector<std::string_view> w = words(line);
        if (w.empty()) continue;
        const std::string tag = upper(w[0]);
        if (tag == "START-OF-LOG:") started = true;
        if (tag == "CALLSIGN:" && w.size() > 1) log.call = callOf(w[1]);
        if (tag != "QSO:") continue;
        // freq mode date time, then the sender's call and exchange, then the other's.
        if (w.size() < 8) {
            ++log.unreadLines;
            continue;
        }
        const std::size_t rest = w.size() - 6;  // exchange sent, call, exchange received
        std::size_t callAt = 6 + rest / 2;
        if (rest % 2 == 0) {
            // One side left a field out (a missing name): the call is the word that looks
            // like one where either side could end.
            callAt = looksLikeCall(w[6 + rest / 2]) && !looksLikeCall(w[6 + rest / 2 - 1]) ? 6 + rest / 2
                                                                                           : 6 + rest / 2 - 1;
        }
        PartyContact c;
        const std::optional<Band> band = bandOfCabrillo(w[1]);
        const std::optional<Mode> mode = modeOfCabrillo(w[2]);
        const std::optional<long long> minute = cabrilloMinute(w[3], w[4]);
        if (!band || !mode || !minute || callAt + 1 > w.size()) {
            ++log.unreadLines;
            continue;
        }
        c.band = *band;
        c.mode = *mode;
        c.minute = *minute;
        c.call = callOf(w[callAt]);
        // rst chapter name on each side; the report is not checked.
        auto exchange = [&](std::size_t from, std::size_t to, std::string& chapter, std::string& name) {
            if (from + 1 < to) chapter = upper(w[from + 1]);
            if (from + 2 < to) name = upper(w[from + 2]);
        };
        exchange(6, callAt, c.sentChapter, c.sentName);
        exchange(callAt + 1, w.size(), c.rcvdChapter, c.rcvdName);
        if (log.call.empty()) log.call = callOf(w[5]);
        log.contacts.push_back(std::move(c));
    }
    if (!started) {
        if (why) *why = "it is not a Cabrillo log (no START-OF-LOG line)";
        return std::nullopt;
    }
    if (log.call.empty()) {
        if (why) *why = "it names no station (no CALLSIGN line and no contact)";
        return std::nullopt;
    }
    return log;
}

PartyLog partyLogFromRecords(std::string source, std::string_view ownCall, std::string_view ownChapter,
                             std::string_view ownName, const std::vector<QsoRecord>& records) {
    PartyLog log;
    log.source = std::move(source);
    log.call = callOf(ownCall);
    for (const QsoRecord& r : records) {
        const std::optional<Band> band = bandOfCode(r.band);
        const std::optional<Mode> mode = modeOfCode(r.mode);
        const std::optional<long long> minute = recordMinute(r);
        if (!band || !mode || !minute) {
            ++log.unreadLines;
            continue;
        }
        PartyContact c;
        c.call = callOf(r.call);
        c.band = *band;
        c.mode = *mode;
        c.minute = *minute;
        c.sentChapter = upper(ownChapter);
        c.sentName = upper(ownName);
        c.rcvdChapter = upper(r.chapter);
        c.rcvdName = upper(r.name);
        c.markedDupe = trimBlanks(r.comment) == kCommentDupe;
        log.contacts.push_back(std::move(c));
    }
    return log;
}

CrossCheck crossCheck(const std::vector<PartyLog>& logs, const CrossCheckOptions& options) {
    Party party(logs);
    CrossCheck out;
    out.clockOffset.assign(logs.size(), 0);
    const long long window = options.windowMinutes;

    // Calls as numbers, and which log each station sent (the first, if one sent two).
    for (std::size_t l = 0; l < logs.size(); ++l) party.logCall.push_back(party.idOf(logs[l].call));
    party.otherId.resize(logs.size());
    for (std::size_t l = 0; l < logs.size(); ++l)
        for (const PartyContact& c : logs[l].contacts) party.otherId[l].push_back(party.idOf(c.call));
    std::vector<bool> member;
    if (options.members)
        for (const std::string& call : *options.members) party.idOf(call);
    member.assign(party.callOf.size(), false);
    if (options.members)
        for (const std::string& call : *options.members) member[party.callIds.at(call)] = true;
    const NeighbourIndex neighbours(party.callOf);
    party.ownerOf.assign(party.callOf.size(), kNone);
    for (std::size_t l = logs.size(); l-- > 0;) party.ownerOf[party.logCall[l]] = static_cast<std::uint32_t>(l);
    party.holders.assign(party.callOf.size(), 0);

    // Each contact's verdict as it is found; an empty one counts.
    std::vector<std::vector<std::optional<Verdict>>> verdict(logs.size());
    std::vector<std::vector<std::string>> detail(logs.size());
    // The other log's record of each contact: (log, contact), or kNone.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> match(logs.size());

    // Dupes: the first contact with a station on a band and mode counts, the others do not.
    for (std::size_t l = 0; l < logs.size(); ++l) {
        const std::size_t n = logs[l].contacts.size();
        verdict[l].assign(n, std::nullopt);
        detail[l].assign(n, {});
        match[l].assign(n, {kNone, kNone});
        std::unordered_map<std::uint64_t, std::uint32_t> first;
        std::vector<std::uint32_t> held;
        for (std::uint32_t i = 0; i < n; ++i) {
            const PartyContact& c = logs[l].contacts[i];
            const std::uint64_t key = keyOf(l, party.otherId[l][i], c.band, c.mode);
            const auto [it, added] = first.emplace(key, i);
            if (!added) {
                verdict[l][i] = Verdict::Dupe;
                detail[l][i] = "worked before at contact " + std::to_string(it->second + 1);
                continue;
            }
            party.table.push_back({key, i});
            held.push_back(party.otherId[l][i]);
        }
        std::sort(held.begin(), held.end());
        held.erase(std::unique(held.begin(), held.end()), held.end());
        for (std::uint32_t id : held) ++party.holders[id];
    }
    std::sort(party.table.begin(), party.table.end(),
              [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    // Each log's clock: the middle of its differences from the other logs' records of the
    // same contacts, fitted a few times over so that one wrong clock does not pull the rest.
    constexpr long long kSearch = 180;  // a clock more than three hours off is not fitted
    for (int round = 0; round < 3; ++round) {
        std::vector<int> next = out.clockOffset;
        for (std::size_t l = 0; l < logs.size(); ++l) {
            std::vector<long long> differences;
            for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
                if (verdict[l][i]) continue;
                const PartyContact& c = logs[l].contacts[i];
                const std::uint32_t other = party.ownerOf[party.otherId[l][i]];
                if (other == kNone || other == l) continue;
                const std::uint32_t d = party.find(other, party.logCall[l], c.band, c.mode);
                if (d == kNone) continue;
                const long long delta = (c.minute - out.clockOffset[l]) -
                                        (logs[other].contacts[d].minute - out.clockOffset[other]);
                if (std::llabs(delta) <= kSearch) differences.push_back(delta);
            }
            if (differences.size() >= 3) next[l] = out.clockOffset[l] + static_cast<int>(median(differences));
        }
        out.clockOffset = std::move(next);
    }
    auto fitted = [&](std::size_t l, std::uint32_t i) { return logs[l].contacts[i].minute - out.clockOffset[l]; };

    if (options.period)
        for (std::size_t l = 0; l < logs.size(); ++l)
            for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
                const long long m = fitted(l, i);
                if (verdict[l][i] || (m >= options.period->first && m < options.period->second)) continue;
                verdict[l][i] = Verdict::OutOfPeriod;
            }

    // Both records of a contact: the calls, band and mode agree and the fitted times are
    // within the window.
    auto open = [&](std::size_t l, std::uint32_t i) { return !verdict[l][i] && match[l][i].first == kNone; };
    // Pairs contact i of log l with the other log's unpaired record of it, if there is one.
    auto pairWith = [&](std::size_t l, std::uint32_t i, std::uint32_t other) {
        const PartyContact& c = logs[l].contacts[i];
        const std::uint32_t d = party.find(other, party.logCall[l], c.band, c.mode);
        if (d == kNone || !open(other, d) || std::llabs(fitted(l, i) - fitted(other, d)) > window) return false;
        match[l][i] = {other, d};
        match[other][d] = {static_cast<std::uint32_t>(l), i};
        return true;
    };
    for (std::size_t l = 0; l < logs.size(); ++l)
        for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
            const std::uint32_t other = party.ownerOf[party.otherId[l][i]];
            if (open(l, i) && other != kNone && other > l) pairWith(l, i, other);
        }

    // A call copied wrong: a station one character away sent a log that holds this contact.
    // The station whose call was copied wrong keeps its contact.
    for (std::size_t l = 0; l < logs.size(); ++l)
        for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
            if (!open(l, i)) continue;
            neighbours.visit(logs[l].contacts[i].call, party.callOf, [&](std::uint32_t near) {
                const std::uint32_t other = party.ownerOf[near];
                if (!open(l, i) || other == kNone || other == l || !pairWith(l, i, other)) return;
                verdict[l][i] = Verdict::Busted;
                detail[l][i] = "the call is " + std::string(party.callOf[near]);
            });
        }

    // What is left has no record in another log.
    for (std::size_t l = 0; l < logs.size(); ++l)
        for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
            if (!open(l, i)) continue;
            const PartyContact& c = logs[l].contacts[i];
            const std::uint32_t id = party.otherId[l][i];
            const std::uint32_t other = party.ownerOf[id];
            if (other != kNone && other != l) {
                verdict[l][i] = Verdict::Nil;
                detail[l][i] = "not in the log of " + logs[other].call;
                continue;
            }
            const std::uint32_t held = party.holders[id];
            if (held > 3) continue;  // a station that many logs hold was on the air
            std::string likelier;
            std::uint32_t likelierHeld = 0;
            neighbours.visit(c.call, party.callOf, [&](std::uint32_t near) {
                const std::uint32_t nearHeld = party.holders[near];
                const bool commoner = nearHeld >= 3 && nearHeld >= 4 * held;
                // A few logs may copy members wrong into the same call; a call no member has
                // that is held no more often than the member's is taken for the member's.
                const bool memberInstead = member[near] && !member[id] && held <= 3 && nearHeld >= held;
                if ((commoner || memberInstead) && (likelier.empty() || nearHeld > likelierHeld)) {
                    likelier = party.callOf[near];
                    likelierHeld = nearHeld;
                }
            });
            if (!likelier.empty()) {
                verdict[l][i] = Verdict::Busted;
                detail[l][i] = "the call is likely " + likelier;
            } else if (held <= 1) {
                verdict[l][i] = Verdict::Unique;
                detail[l][i] = member[id] ? "no other log holds this member" : "no other log holds this call";
            }
        }

    // The exchange each matched contact logged against what the other station sent.
    for (std::size_t l = 0; l < logs.size(); ++l)
        for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i) {
            const auto [other, d] = match[l][i];
            if (other == kNone || verdict[l][i]) continue;
            const PartyContact& c = logs[l].contacts[i];
            const PartyContact& sent = logs[other].contacts[d];
            std::string wrong;
            if (!sent.sentChapter.empty() && !sameChapter(c.rcvdChapter, sent.sentChapter))
                wrong = "chapter " + c.rcvdChapter + " logged, " + sent.sentChapter + " sent";
            if (!sent.sentName.empty() && upper(c.rcvdName) != sent.sentName)
                wrong += (wrong.empty() ? "" : "; ") + std::string("name ") + c.rcvdName + " logged, " +
                         sent.sentName + " sent";
            if (wrong.empty()) continue;
            verdict[l][i] = Verdict::BadExchange;
            detail[l][i] = std::move(wrong);
        }

    for (std::size_t l = 0; l < logs.size(); ++l)
        for (std::uint32_t i = 0; i < logs[l].contacts.size(); ++i)
            if (verdict[l][i]) out.questioned.push_back({l, i, *verdict[l][i], std::move(detail[l][i])});
    return out;
}

}  // namespace keybook
