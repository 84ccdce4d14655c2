// Any sequence of printer items: no crash, the column always says where the line stands,
// and every line ends in CR LF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "reports/report_printer.h"

// Replays the fuzz bytes as ReportPrinter calls, two bytes per call: the first picks one of six
// operations and the second is its argument. After every call the printer's column must match the
// text written since the last line feed, and at the end every line feed must follow a carriage
// return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    keybook::ReportPrinter p;
    // A trailing odd byte has no argument, so it is ignored.
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t op = data[i] % 6, arg = data[i + 1];
        switch (op) {
            case 0: p.text(std::string(arg % 40, static_cast<char>('A' + arg % 26))); break;
            case 1: p.number(static_cast<long>(arg) * (arg % 2 ? -1000 : 1)); break;
            case 2: p.at(arg % 120); break;
            case 3: p.twoBlanks(); break;
            case 4: p.nextZone(); break;
            case 5: p.endLine(); break;
        }
        const std::string& out = p.output();
        const std::size_t lineStart = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
        // The column counts from 1. An empty line is at column 1, and "ABC" after the last line
        // feed puts it at column 4.
        if (p.column() != static_cast<int>(out.size() - lineStart) + 1) std::abort();
    }
    const std::string& out = p.output();
    for (std::size_t pos = out.find('\n'); pos != std::string::npos; pos = out.find('\n', pos + 1))
        if (pos == 0 || out[pos - 1] != '\r') std::abort();
    return 0;
}
