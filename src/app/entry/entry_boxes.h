#pragma once
// Which field of the contact each box of the entry row holds.

#include <optional>

#include "contest/field_rules.h"
#include "platform/controls.h"

namespace keybook {

struct EntryBox {
    Control box;
    Field field;
};

inline constexpr EntryBox kEntryBoxes[] = {
    {Control::txtCallsign, Field::Call}, {Control::txtYears, Field::SentReport},
    {Control::txtRptRcv, Field::RcvdReport}, {Control::txtChapter, Field::Chapter},
    {Control::txtName, Field::Name}, {Control::txtDate, Field::Date},
    {Control::txtTime, Field::Time}, {Control::txtComment, Field::Comment},
};

inline std::optional<Field> fieldOfBox(Control c) {
    for (const EntryBox& b : kEntryBoxes)
        if (b.box == c) return b.field;
    return std::nullopt;
}

}  // namespace keybook
