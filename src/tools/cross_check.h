#pragma once
// The log manager's check across every log received: each contact is matched with the other
// station's record of it, and what does not match is questioned the way contest log checkers
// question it (not in the other log, call copied wrong, exchange copied wrong, a call no one
// else logged, dupes, outside the contest period). Each log's clock is fitted first, so a log
// kept on a computer set an hour wrong still matches.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "logbook/band_mode.h"
#include "logbook/qso_record.h"
#include "tools/near_calls.h"

namespace keybook {

struct PartyContact {
    std::string call;  // the other station, as logged, upper case
    Band band = Band::b20;
    Mode mode = Mode::Phone;
    long long minute = 0;     // the logged time, minutes since 1970-01-01 00:00 UTC
    std::string sentChapter, sentName, rcvdChapter, rcvdName;
    bool markedDupe = false;  // the logger itself marked it DUPE
};

struct PartyLog {
    std::string source;  // the file or folder it came from, for messages
    std::string call;    // the station that sent it, upper case
    std::vector<PartyContact> contacts;
    std::size_t unreadLines = 0;  // QSO lines whose band, mode, date or time could not be read
};

// A Cabrillo 3.0 log of this contest from any logger: "QSO: freq mode date time mycall rst
// chapter name call rst chapter name" (the names may be missing). Nothing when the text holds
// no START-OF-LOG or no callsign; `why` then says so.
std::optional<PartyLog> readCabrilloLog(std::string_view text, std::string source, std::string* why);

// A Keybook log: the station's own call, chapter and name are what it sent every time.
PartyLog partyLogFromRecords(std::string source, std::string_view ownCall, std::string_view ownChapter,
                             std::string_view ownName, const std::vector<QsoRecord>& log);

enum class Verdict { Nil, Busted, BadExchange, Unique, Dupe, OutOfPeriod };
std::string_view verdictName(Verdict);  // "NIL", "BUSTED", "BAD-EXCHANGE", ...

struct Questioned {
    std::size_t log = 0, contact = 0;  // indices into the logs given and their contacts
    Verdict verdict = Verdict::Nil;
    std::string detail;  // the right call, the exchange sent, the log that lacks it
};

struct CrossCheckOptions {
    // The contest period in minutes since 1970 (start inclusive, end exclusive), if known.
    std::optional<std::pair<long long, long long>> period;
    // The calls of the history file: a call one character from a member that no one else
    // logged is more likely the member copied wrong.
    const std::unordered_set<std::string>* members = nullptr;
    int windowMinutes = 15;  // two records of one contact are at most this far apart
};

struct CrossCheck {
    std::vector<Questioned> questioned;  // by log, then contact
    std::vector<int> clockOffset;        // minutes each log's clock was found off, by log
};

CrossCheck crossCheck(const std::vector<PartyLog>& logs, const CrossCheckOptions& options = {});

// Minutes since 1970 of a UTC date and time; nothing for an impossible one.
std::optional<long long> utcMinute(int year, int month, int day, int hour, int minute);

// A Keybook record's date and time ("12/06/2026", "14:03") in minutes since 1970.
std::optional<long long> recordMinute(const QsoRecord&);

// The contest period as the Submission Details or the command line give it: two UTC moments,
// "2026-12-12 1400" (or "2026-12-12 14:00"), start inclusive and end exclusive. Nothing when
// both are empty; nothing, with `why` set, when one cannot be read or the end is not after
// the start.
using ContestPeriod = std::pair<long long, long long>;
std::optional<ContestPeriod> contestPeriod(std::string_view start, std::string_view end, std::string* why);

}  // namespace keybook
