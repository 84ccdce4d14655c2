#include "app/entry/call_index.h"

#include <algorithm>
#include <tuple>

#include "logbook/cp1252.h"
#include "logbook/quoted_line.h"
#include "platform/data_folder.h"

namespace keybook {
namespace {

// FNV-1a over the key without the character at `skip` (npos: the whole key).
std::uint32_t keyHash(std::string_view key, std::size_t skip) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i == skip) continue;
        h = (h ^ static_cast<unsigned char>(key[i])) * 16777619u;
    }
    return h;
}

std::uint16_t pairAt(std::string_view key, std::size_t i) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(key[i]) << 8 |
                                      static_cast<unsigned char>(key[i + 1]));
}

std::string shown(std::string_view key) {
    std::string call(key);
    std::replace(call.begin(), call.end(), '0', static_cast<char>(kSlashedZero));
    return call;
}

}  // namespace

std::string callKey(std::string_view call) {
    std::string key;
    for (char c : trimmedView(call)) {
        const auto byte = static_cast<unsigned char>(c);
        key += byte == kSlashedZero ? '0' : static_cast<char>(toUpperCp1252(byte));
    }
    return key;
}

std::string baseCall(std::string_view key) {
    std::string_view best;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t stroke = key.find('/', start);
        if (stroke == std::string_view::npos) stroke = key.size();
        const std::string_view part = key.substr(start, stroke - start);
        if (part.size() >= best.size() && !part.empty()) best = part;
        start = stroke + 1;
    }
    return std::string(best);
}

bool isMemberChapter(std::string_view chapter) {
    const std::string_view c = trimmedView(chapter);
    return !c.empty() && c != "000" && c != "599" && c != "600";
}

// Far longer than any call sign (the log's call field holds 8 characters).
constexpr std::size_t kLongestNeighbour = 32;

bool oneEditApart(std::string_view a, std::string_view b) {
    if (a.size() > b.size()) std::swap(a, b);
    if (b.size() - a.size() > 1) return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size())  // one character changed
        return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
    return a.substr(i) == b.substr(i + 1);  // one added to the shorter
}

CallIndex::Id CallIndex::stationFor(const std::string& key) {
    const auto [it, added] = byKey_.try_emplace(key, static_cast<Id>(stations_.size()));
    if (added) {
        stations_.push_back(Station{key, {}, {}, {}, false});
        indexNew(it->second, false);
    }
    return it->second;
}

void CallIndex::indexNew(Id id, bool bulk) {
    const std::string& key = stations_[id].key;
    for (std::size_t i = 0; i + 1 < key.size(); ++i) {
        std::vector<Id>& list = byPair_[pairAt(key, i)];
        if (list.empty() || list.back() != id) list.push_back(id);
    }
    // Each entry hashes the whole key, so a damaged history file's line of thousands of
    // characters would cost their square at every start; no call box holds such a call, so
    // it is never one character from a call typed and gets no entries.
    if (key.size() > kLongestNeighbour) return;
    for (std::size_t skip = 0; skip <= key.size(); ++skip)
        neighbours_.emplace_back(keyHash(key, skip == key.size() ? std::string_view::npos : skip), id);
    recent_ += key.size() + 1;
    // Stations logged one by one wait in an unsorted tail, read through at each lookup,
    // until it is long enough to be worth merging into the sorted part.
    if (!bulk && recent_ > kRecentLimit) sortNeighbours();
}

void CallIndex::sortNeighbours() {
    const auto tail = neighbours_.end() - static_cast<std::ptrdiff_t>(recent_);
    std::sort(tail, neighbours_.end());
    std::inplace_merge(neighbours_.begin(), tail, neighbours_.end());
    recent_ = 0;
}

void CallIndex::addHistory(std::string_view fileText) {
    // Built in bulk: the neighbour table is sorted once at the end instead of per station.
    std::vector<std::string_view> fields;
    LineCursor lines(fileText);
    for (std::string_view line; lines.next(line);) {
        splitQuotedLine(line, fields, 3);
        if (fields.empty()) continue;
        std::string key = callKey(fields[0]);
        if (key.empty() || byKey_.contains(key)) continue;  // the first record of a call counts
        const Id id = static_cast<Id>(stations_.size());
        byKey_.emplace(key, id);
        Station s{std::move(key), {}, {}, {}, false};
        if (fields.size() > 1) s.chapter = trimBlanks(fields[1]);
        if (fields.size() > 2) s.name = trimBlanks(fields[2]);
        s.member = isMemberChapter(s.chapter);
        stations_.push_back(std::move(s));
        indexNew(id, true);
    }
    sortNeighbours();
}

void CallIndex::addContact(const QsoRecord& r) {
    const std::string key = callKey(r.call);
    if (key.empty()) return;
    Station& s = stations_[stationFor(key)];
    s.chapter = trimBlanks(r.chapter);
    s.member = isMemberChapter(s.chapter);
    s.name = trimBlanks(r.name);
    WorkedOn on{trimBlanks(r.band), trimBlanks(r.mode)};
    if (std::find(s.worked.begin(), s.worked.end(), on) == s.worked.end())
        s.worked.push_back(std::move(on));
}

CallMatch CallIndex::matchOf(Id id, std::string_view band, std::string_view mode) const {
    const Station& s = stations_[id];
    CallMatch m{shown(s.key), s.chapter, s.name, s.member, s.worked, false};
    const WorkedOn here{trimBlanks(band), trimBlanks(mode)};
    m.dupe = std::find(s.worked.begin(), s.worked.end(), here) != s.worked.end();
    return m;
}

std::vector<CallIndex::Id> CallIndex::oneOffIds(const std::string& key) const {
    std::vector<Id> found;
    std::vector<std::uint32_t> hashes{keyHash(key, std::string_view::npos)};
    for (std::size_t i = 0; i < key.size(); ++i) hashes.push_back(keyHash(key, i));
    const auto sortedEnd = neighbours_.end() - static_cast<std::ptrdiff_t>(recent_);
    auto consider = [&](Id id) {
        if (oneEditApart(key, stations_[id].key)) found.push_back(id);
    };
    for (std::uint32_t h : hashes)
        for (auto it = std::lower_bound(neighbours_.begin(), sortedEnd, std::pair{h, Id{0}});
             it != sortedEnd && it->first == h; ++it)
            consider(it->second);
    for (auto it = sortedEnd; it != neighbours_.end(); ++it)
        if (std::find(hashes.begin(), hashes.end(), it->first) != hashes.end()) consider(it->second);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

CallListing CallIndex::lookup(std::string_view typed, std::string_view band,
                              std::string_view mode) const {
    CallListing out;
    const std::string key = callKey(typed);
    const std::string base = baseCall(key);
    out.known = !key.empty() && (byKey_.contains(key) || byKey_.contains(base));
    if (base.size() < 2) return out;

    // The rarest pair of characters of the fragment names the fewest stations to compare.
    const std::vector<Id>* fewest = &byPair_[pairAt(base, 0)];
    for (std::size_t i = 1; i + 1 < base.size(); ++i) {
        const std::vector<Id>& list = byPair_[pairAt(base, i)];
        if (list.size() < fewest->size()) fewest = &list;
    }
    // Members first; then the call itself, the calls it begins, and the rest. Only the first
    // of the groups are put in order, and only as far as the list shows.
    std::array<std::vector<Id>, 6> groups;
    auto groupOf = [&](Id id) {
        const std::string& k = stations_[id].key;
        const std::size_t place = k.size() == base.size() ? 0 : k.starts_with(base) ? 1 : 2;
        return (isMember(id) ? 0 : 3) + place;
    };
    for (Id id : *fewest)  // a fragment of two is the pair itself
        if (base.size() == 2 || stations_[id].key.find(base) != std::string::npos) {
            groups[groupOf(id)].push_back(id);
            ++out.partialCount;
        }
    auto byCall = [&](Id a, Id b) { return stations_[a].key < stations_[b].key; };
    for (std::vector<Id>& group : groups) {
        const std::size_t room = kPartialsShown - out.partials.size();
        if (room == 0) break;
        const auto end = group.begin() + static_cast<std::ptrdiff_t>(std::min(room, group.size()));
        std::partial_sort(group.begin(), end, group.end(), byCall);
        for (auto it = group.begin(); it != end; ++it) out.partials.push_back(matchOf(*it, band, mode));
    }

    if (out.known || base.size() < 3) return out;
    std::vector<Id> near;
    for (Id id : oneOffIds(base))  // a call that holds the fragment is listed above already
        if (stations_[id].key.find(base) == std::string::npos) near.push_back(id);
    std::sort(near.begin(), near.end(), [&](Id a, Id b) {
        return std::pair(!isMember(a), stations_[a].key) < std::pair(!isMember(b), stations_[b].key);
    });
    if (near.size() > kOneOffShown) near.resize(kOneOffShown);
    for (Id id : near) out.oneOff.push_back(matchOf(id, band, mode));
    return out;
}

std::optional<CallMatch> CallIndex::find(std::string_view typed, std::string_view band,
                                         std::string_view mode) const {
    const auto it = byKey_.find(callKey(typed));
    if (it == byKey_.end()) return std::nullopt;
    return matchOf(it->second, band, mode);
}

namespace {

std::string workedList(const std::vector<WorkedOn>& worked) {
    std::string out;
    for (const WorkedOn& w : worked) out += (out.empty() ? "" : ", ") + w.band + " " + w.mode;
    return out;
}

}  // namespace

std::string describeMatch(const CallMatch& m) {
    std::string line = m.call;
    if (!m.chapter.empty() || !m.name.empty()) line += "  " + m.chapter + " " + m.name;
    if (m.dupe) line += "  DUPE";
    if (!m.worked.empty()) line += "  worked " + workedList(m.worked);
    return line;
}

std::string workedMark(const std::optional<CallMatch>& m) {
    if (!m || m->worked.empty()) return {};
    return m->dupe ? "DUPE" : "worked " + workedList(m->worked);
}

}  // namespace keybook
