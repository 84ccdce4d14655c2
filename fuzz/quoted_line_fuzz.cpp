// Any line at all: the reader must not crash, and the views it returns stay inside the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logbook/quoted_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> fields;
    keybook::splitQuotedLine(line, fields);
    for (std::string_view f : fields)
        if (f.data() < line.data() || f.data() + f.size() > line.data() + line.size()) std::abort();
    const std::vector<std::string> copies = keybook::parseQuotedLine(line);
    if (copies.size() != fields.size()) std::abort();
    // Text without quotes written and read back comes back whole.
    if (line.find('"') == std::string_view::npos && line.find('\n') == std::string_view::npos) {
        std::vector<std::string> one = {std::string(line)};
        if (keybook::parseQuotedLine(keybook::formatQuotedLine(one)) != one) std::abort();
    }
    return 0;
}
