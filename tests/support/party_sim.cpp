/*
 * Builds a seeded, repeatable party: members with generated calls, random contacts between them,
 * and one log per sending station, with errors injected at the plan's rates. Contacts are first
 * gathered per log alongside their expected verdict. A second pass marks as unique the good
 * contacts with silent stations that only one log holds. Finally each log is sorted by minute, and
 * the clock-off logs are shifted. The truth vectors stay index-aligned with each log's contacts
 * throughout.
 */
#include "support/party_sim.h"

#include <algorithm>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>

namespace keybook::test {
namespace {

struct Station {
    std::string call, chapter, name;
};

struct Logged {
    PartyContact contact;
    std::optional<Verdict> truth;
};

}  // namespace

// Reads index as mixed-radix digits: prefix (3), district (10), then three letters of 26 each.
// This gives distinct calls for indices below 527280. A weighted sum mod 26 becomes a fourth
// letter. Index 1 gives prefix N, district 0, letters AAA and check 7, so N0AAAH.
std::string memberCall(int index) {
    static constexpr char kPrefixes[] = {'K', 'N', 'W'};
    const int prefix = index % 3, district = (index / 3) % 10, a = (index / 30) % 26,
              b = (index / 780) % 26, c = (index / 20280) % 26;
    const int check = (prefix * 7 + district * 3 + a * 5 + b * 11 + c * 13) % 26;
    std::string call;
    call += kPrefixes[prefix];
    call += static_cast<char>('0' + district);
    for (int letter : {a, b, c, check}) call += static_cast<char>('A' + letter);
    return call;
}

SimulatedParty simulateParty(const PartyPlan& plan) {
    std::mt19937 random(plan.seed);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    static const char* kNames[] = {"ANN", "BOB", "CARL", "DOT", "ED", "FRAN", "GUS", "HAL", "IDA", "JO"};

    SimulatedParty party;
    // A plan start of 0 takes a fixed default minute; the period lasts 24 × 60 minutes.
    party.start = plan.start ? plan.start : *utcMinute(2026, 12, 5, 14, 0);
    party.end = party.start + 24 * 60;
    std::vector<Station> stations;
    for (int i = 0; i < plan.stations; ++i) {
        Station s{memberCall(i), std::to_string(1 + i % 60), kNames[i % 10]};
        // Pads chapters 1 to 60 to three digits: 7 becomes 007, 42 becomes 042.
        s.chapter.insert(0, 3 - s.chapter.size(), '0');
        party.members.insert(s.call);
        stations.push_back(std::move(s));
    }
    const int senders = std::min(plan.logsSent, plan.stations);
    std::vector<std::vector<Logged>> logs(senders);
    auto record = [&](int from, int to, Band band, Mode mode, long long minute) {
        PartyContact c;
        c.call = stations[to].call;
        c.band = band;
        c.mode = mode;
        c.minute = minute;
        c.sentChapter = stations[from].chapter;
        c.sentName = stations[from].name;
        c.rcvdChapter = stations[to].chapter;
        c.rcvdName = stations[to].name;
        return c;
    };

    std::set<std::tuple<int, int, int, int>> worked;
    // Stations 0 to senders−1 keep logs, so a log's index is its station's index. A contact
    // between two senders lands in both logs, hence half as many attempts: 500 × 300 / 2 = 75000
    // by default.
    const long long total = static_cast<long long>(senders) * plan.contactsPerLog / 2;
    for (long long k = 0; k < total; ++k) {
        const int a = pick(senders), b = pick(plan.stations);
        const Band band = kBandDefs[static_cast<std::size_t>(pick(6))].band;
        const Mode mode = kModeDefs[static_cast<std::size_t>(pick(3))].mode;
        // Each unordered pair works each band and mode at most once. Self-contacts and repeats are
        // skipped, so fewer contacts than attempts result.
        if (a == b || !worked.emplace(std::min(a, b), std::max(a, b), static_cast<int>(band), static_cast<int>(mode)).second)
            continue;
        // Minutes run from start+1 to start+1410. This leaves room for the other side's ±1 and a
        // dupe up to 24 minutes later inside the period.
        const long long minute = party.start + 1 + pick(24 * 60 - 30);  // the other side may log a minute early
        const bool bSends = b < senders;
        // The other side's record: left out to make a NIL of this one.
        const bool nil = bSends && chance(plan.nils);
        Logged mine{record(a, b, band, mode, minute), std::nullopt};
        if (nil) {
            mine.truth = Verdict::Nil;
        } else if (chance(plan.busts)) {
            // One of the four letters after the digit moves 1 to 25 places mod 26, so it always
            // changes: A moved by 1 becomes B.
            char& letter = mine.contact.call[2 + static_cast<std::size_t>(pick(4))];
            letter = static_cast<char>('A' + (letter - 'A' + 1 + pick(25)) % 26);
            mine.truth = Verdict::Busted;
        } else if (bSends && chance(plan.badExchanges)) {  // only the other log can show it
            // Chapters here run 001–060 or 010–059, so either replacement differs from the true
            // one.
            mine.contact.rcvdChapter = mine.contact.rcvdChapter == "099" ? "098" : "099";
            mine.truth = Verdict::BadExchange;
        }
        logs[a].push_back(mine);
        // Only an otherwise good contact gets a dupe, logged 5 to 24 minutes after it.
        if (!mine.truth && chance(plan.dupes))
            logs[a].push_back({record(a, b, band, mode, minute + 5 + pick(20)), Verdict::Dupe});
        // The other side's copy carries its own exchange and a minute off by −1 to +1.
        if (bSends && !nil) logs[b].push_back({record(b, a, band, mode, minute + pick(3) - 1), std::nullopt});
    }

    // Stations on the air for one contact only, as some are in every party.
    for (int k = 0; k < plan.heardOnce; ++k) {
        // These chapters run 010 to 059, and each such station appears in exactly one log, on 40 m
        // CW.
        Station s{memberCall(plan.stations + k), "0" + std::to_string(10 + k % 50), kNames[k % 10]};
        party.members.insert(s.call);
        stations.push_back(std::move(s));
        const int a = pick(senders);
        logs[a].push_back({record(a, static_cast<int>(stations.size()) - 1, Band::b40, Mode::Cw,
                                  party.start + 1 + pick(24 * 60 - 30)),
                           std::nullopt});
    }

    // A right contact with a station that sent no log and that no one else worked is the
    // checker's to question as unique.
    std::unordered_map<std::string, std::set<int>> holders;
    for (int l = 0; l < senders; ++l)
        for (const Logged& x : logs[l]) holders[x.contact.call].insert(l);
    std::unordered_set<std::string> silent;
    // Stations from index senders on, including the heard-once ones, keep no log.
    for (std::size_t i = static_cast<std::size_t>(senders); i < stations.size(); ++i) silent.insert(stations[i].call);
    for (int l = 0; l < senders; ++l)
        for (Logged& x : logs[l])
            if (!x.truth && silent.count(x.contact.call) && holders[x.contact.call].size() == 1)
                x.truth = Verdict::Unique;

    for (int l = 0; l < senders; ++l) {
        // Ties keep insertion order, and truth is rebuilt in the sorted order, so both stay
        // index-aligned.
        std::stable_sort(logs[l].begin(), logs[l].end(),
                         [](const Logged& x, const Logged& y) { return x.contact.minute < y.contact.minute; });
        PartyLog log;
        log.source = "simulated " + stations[l].call;
        log.call = stations[l].call;
        std::vector<std::optional<Verdict>> truth;
        const bool clockOff = l < plan.clockOffLogs;
        for (Logged& x : logs[l]) {
            // The shift comes after sorting, adding 60 to every minute of the first clockOffLogs
            // logs. It can carry minutes past end.
            if (clockOff) x.contact.minute += 60;
            log.contacts.push_back(std::move(x.contact));
            truth.push_back(x.truth);
        }
        party.logs.push_back(std::move(log));
        party.truth.push_back(std::move(truth));
    }
    return party;
}

}  // namespace keybook::test
