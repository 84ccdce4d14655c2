#pragma once
// Every call the operator might be typing, for the list beside the entry: the history file's
// stations and this log's contacts, searched on each key. A fragment of two characters or more
// finds the calls that contain it; a call that is not known also finds the calls one character
// away from it (a character changed, added or dropped), since that is how most busted calls
// look. Built once from the two files and kept up to date as contacts are logged, so a key
// costs a lookup, not a pass over 100,000 lines.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logbook/qso_record.h"

namespace keybook {

// A band and mode a call was logged on, as the log writes them (blanks trimmed).
struct WorkedOn {
    std::string band, mode;
    friend bool operator==(const WorkedOn&, const WorkedOn&) = default;
};

struct CallMatch {
    std::string call;  // as the call box shows it (the slashed zero for 0)
    std::string chapter, name;
    bool member = false;  // a chapter number of its own, not 000, 599 or 600
    std::vector<WorkedOn> worked;
    bool dupe = false;  // worked on the band and mode asked about
};

struct CallListing {
    std::vector<CallMatch> partials;  // members first
    std::vector<CallMatch> oneOff;    // only for a call that is not known
    std::size_t partialCount = 0;     // all that matched, of which `partials` shows the first
    bool known = false;               // the call, or the base of a portable form, is known
};

// The call as the index compares it: blanks trimmed, capitals, the slashed zero as 0.
std::string callKey(std::string_view call);
// The station behind a portable form: W1AW/P, W1AW/7 and VE3/W1AW are all W1AW (the longest
// part; the part after the stroke when two are as long).
std::string baseCall(std::string_view key);
// A member's chapter: a number of its own, not the non-members' 000, 599 or 600.
bool isMemberChapter(std::string_view chapter);

class CallIndex {
public:
    static constexpr std::size_t kPartialsShown = 30;
    static constexpr std::size_t kOneOffShown = 12;

    // The history file's lines; the first record of a call gives its chapter and name, as the
    // call-sign check reads it.
    void addHistory(std::string_view fileText);
    // A logged contact: its call is worked on its band and mode, and its chapter and name are
    // the latest known for the call (the check copies an earlier contact before the history).
    void addContact(const QsoRecord&);

    // What the list shows for the text of the call box, worked and DUPE against this band
    // and mode.
    CallListing lookup(std::string_view typed, std::string_view band, std::string_view mode) const;
    // The call exactly as typed (a portable form is its own station here, as the dupe check
    // takes it), or nothing when neither file knows it.
    std::optional<CallMatch> find(std::string_view typed, std::string_view band,
                                  std::string_view mode) const;

    std::size_t size() const { return stations_.size(); }

private:
    struct Station {
        std::string key, chapter, name;
        std::vector<WorkedOn> worked;
        bool member = false;  // isMemberChapter(chapter), asked at every key
    };
    using Id = std::uint32_t;

    Id stationFor(const std::string& key);
    void indexNew(Id id, bool bulk);  // bulk: the caller sorts `neighbours_` after
    CallMatch matchOf(Id id, std::string_view band, std::string_view mode) const;
    bool isMember(Id id) const { return stations_[id].member; }
    std::vector<Id> oneOffIds(const std::string& key) const;

    std::vector<Station> stations_;
    std::unordered_map<std::string, Id> byKey_;
    // For each pair of characters, the stations whose key holds it, in the order added.
    std::array<std::vector<Id>, 65536> byPair_;
    // A hash of each key and of each key with one character dropped, sorted: two keys one
    // edit apart share one of these, so a busted call finds its neighbours by a few binary
    // searches. Collisions only add candidates, which are compared in full.
    std::vector<std::pair<std::uint32_t, Id>> neighbours_;
    std::size_t recent_ = 0;  // how many at the end are not sorted yet
    static constexpr std::size_t kRecentLimit = 4096;
    void sortNeighbours();  // the unsorted end merged into the sorted part
};

// True when `a` becomes `b` by changing, adding or dropping one character.
bool oneEditApart(std::string_view a, std::string_view b);

// One line of the list: "W1AW  012 HIRAM  worked 20 CW, 40 PHN", with DUPE before "worked"
// when it was worked on the band and mode of the entry.
std::string describeMatch(const CallMatch&);
// The entry row's mark for the call being typed: "DUPE", or where it was worked
// ("worked 20 CW, 40 PHN"), or nothing for a call not worked yet.
std::string workedMark(const std::optional<CallMatch>&);

}  // namespace keybook
