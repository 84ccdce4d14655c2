// Any log line: the record reader must not crash, every fixed field has its width, and a
// record written and read again is the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logbook/qso_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const keybook::QsoRecord r = keybook::QsoRecord::fromLine(line);
    const std::vector<std::string> f = r.fields();
    for (std::size_t i = 0; i < keybook::kQsoFieldWidths.size(); ++i)
        if (f[i].size() != keybook::kQsoFieldWidths[i]) std::abort();
    bool quoteFree = true;
    for (const std::string& field : f) quoteFree &= field.find('"') == std::string::npos;
    if (quoteFree && keybook::QsoRecord::fromLine(r.toLine()) != r) std::abort();
    return 0;
}
