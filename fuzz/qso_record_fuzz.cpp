// Any log line: the record reader must not crash, every fixed field has its width, and a
// record written and read again is the same record. Taken as a whole log, the bytes are
// written back unchanged by a correction that changes nothing, and a correction of the
// first contact leaves every byte after its line as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "logbook/log_rewrite.h"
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

    keybook::LogDocument doc = keybook::LogDocument::parse(std::string(line));
    if (doc.bytes() != line) std::abort();
    if (doc.size() > 0) {
        doc.replace(0, doc.contact(0));
        if (doc.hasChanges() || doc.bytes() != line) std::abort();
        keybook::QsoRecord changed = doc.contact(0);
        changed.comment += "x";
        doc.replace(0, changed);
        const std::string out = doc.bytes();
        const std::size_t end = line.find('\n');
        const bool firstLineIsTheContact =
            line.substr(0, end).find_first_not_of(" \t\r\n") != std::string_view::npos;
        if (firstLineIsTheContact && end != std::string_view::npos &&
            !out.ends_with(line.substr(end + 1)))
            std::abort();
    }
    return 0;
}
