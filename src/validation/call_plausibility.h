#pragma once
// The quick test of a typed call sign before the reports are filled in: ten rules tried in
// order, the first that applies decides. The slashed zero counts as a letter here, not a digit.

#include <string_view>

namespace keybook {

bool isPlausibleCall(std::string_view call);

}  // namespace keybook
