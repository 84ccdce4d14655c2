#pragma once
// Calls one character apart (a character changed, added or dropped): the typing and copying
// errors log checkers look for.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keybook {

// Whether two calls differ by one character changed, added or dropped.
bool oneCharApart(std::string_view a, std::string_view b);

// Calls by themselves and by each form with one character dropped: two calls one character
// apart always share one of these forms, so the calls near a call are found with a few
// lookups instead of one per possible typing error.
class NeighbourIndex {
public:
    explicit NeighbourIndex(const std::vector<std::string_view>& calls) {
        for (std::uint32_t id = 0; id < calls.size(); ++id)
            forEachForm(calls[id], [&](const std::string& form) { byForm_[form].push_back(id); });
    }
    // Calls `visit` with the id of each known call one character from `call`, once.
    template <typename Visit>
    void visit(std::string_view call, const std::vector<std::string_view>& calls, Visit visit) const {
        std::vector<std::uint32_t> seen;
        forEachForm(call, [&](const std::string& form) {
            const auto it = byForm_.find(form);
            if (it == byForm_.end()) return;
            for (std::uint32_t id : it->second) {
                if (std::find(seen.begin(), seen.end(), id) != seen.end() || !oneCharApart(call, calls[id]))
                    continue;
                seen.push_back(id);
                visit(id);
            }
        });
    }

private:
    template <typename F>
    static void forEachForm(std::string_view call, F f) {
        std::string form(call);
        f(form);
        for (std::size_t i = 0; i < call.size(); ++i) {
            form.assign(call.substr(0, i));
            form.append(call.substr(i + 1));
            f(form);
        }
    }
    std::unordered_map<std::string, std::vector<std::uint32_t>> byForm_;
};

}  // namespace keybook
