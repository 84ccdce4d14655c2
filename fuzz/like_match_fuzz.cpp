// Any pattern against any call: no crash, and the pattern cache agrees with the one-off match.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/like_match.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view pattern = input.substr(0, split);
    const std::string_view text = split == std::string_view::npos ? std::string_view{} : input.substr(split + 1);
    const keybook::LikePattern compiled(pattern);
    if (compiled.matches(text) != keybook::likeMatch(pattern, text)) std::abort();
    // A pattern without wildcards matches exactly itself.
    if (pattern.find_first_of("?*#[") == std::string_view::npos &&
        compiled.matches(text) != (pattern == text))
        std::abort();
    return 0;
}
