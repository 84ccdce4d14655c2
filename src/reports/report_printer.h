#pragma once
// The line printer the submission file is laid out with. A page is a run of statements;
// each statement writes items from the current print position (columns count from 1) and
// then ends its line, unless the caller leaves it open so the next statement goes on from
// where it stopped. Every blank is part of the layout the log manager expects, so the
// items below are exact to the column.

#include <string>
#include <string_view>

namespace keybook {

class ReportPrinter {
public:
    static constexpr int kZoneWidth = 14;
    static constexpr std::string_view kFormFeed = "\f";

    // Written unchanged, blanks included.
    ReportPrinter& text(std::string_view items);
    // A blank (or the minus sign), the digits, a trailing blank: " 5 ", "-3 ", " 0 ".
    ReportPrinter& number(long value);
    // Blanks up to `column`; from a position past it the line is ended first and the next
    // line starts with column - 1 blanks, so the item after it always stands at `column`.
    ReportPrinter& at(int column);
    ReportPrinter& twoBlanks();
    // Blanks up to the start of the next 14-column zone (columns 1, 15, 29, ...), always
    // moving at least one column on.
    ReportPrinter& nextZone();

    // Ends the statement: CR LF. On its own, a statement with no items: at column 1 it
    // makes an empty line, elsewhere it only ends the open line.
    ReportPrinter& endLine();
    ReportPrinter& endLines(int count);

    int column() const { return column_; }
    const std::string& output() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void blanksTo(int column);

    std::string out_;
    int column_ = 1;
};

}  // namespace keybook
