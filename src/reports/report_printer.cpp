/*
 * Builds the report text while tracking column_, the 1-based column the next item lands in. text
 * advances column_ by the bytes written and endLine resets it to 1. at and nextZone compute blanks
 * from column_, so all writing goes through text.
 */
#include "reports/report_printer.h"

#include "score/counters.h"

namespace keybook {

ReportPrinter& ReportPrinter::text(std::string_view items) {
    out_.append(items);
    column_ += static_cast<int>(items.size());
    return *this;
}

ReportPrinter& ReportPrinter::number(long value) {
    return text(signPlace(value) + ' ');
}

void ReportPrinter::blanksTo(int column) {
    if (column > column_) text(std::string(column - column_, ' '));
}

ReportPrinter& ReportPrinter::at(int column) {
    if (column_ > column) endLine();
    blanksTo(column);
    return *this;
}

ReportPrinter& ReportPrinter::twoBlanks() { return text("  "); }

ReportPrinter& ReportPrinter::nextZone() {
    // From column 1 or 14 the next zone starts at 15; from column 15 it starts at 29.
    int zoneStart = ((column_ - 1) / kZoneWidth + 1) * kZoneWidth + 1;
    blanksTo(zoneStart);
    return *this;
}

ReportPrinter& ReportPrinter::endLine() {
    out_ += "\r\n";
    column_ = 1;
    return *this;
}

ReportPrinter& ReportPrinter::endLines(int count) {
    for (int i = 0; i < count; ++i) endLine();
    return *this;
}

}  // namespace keybook
