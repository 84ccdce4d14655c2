/*
 * Decides whether two calls are one character apart by skipping their common start and comparing
 * what follows.
 */
#include "tools/near_calls.h"

namespace keybook {

bool oneCharApart(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    std::size_t i = 0;
    while (i < b.size() && a[i] == b[i]) ++i;
    if (a.size() == b.size()) return i < a.size() && a.substr(i + 1) == b.substr(i + 1);
    return a.substr(i + 1) == b.substr(i);
}

}  // namespace keybook
