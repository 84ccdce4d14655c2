#pragma once
// The nine stored Morse messages (F1 to F8 and F10) and their file "CWBuffRecord.txt":
// one line of nine quoted fields. A file that is missing or holds fewer than nine fields
// counts as unreadable, and the messages are then built from the registration.

#include <array>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/data_folder.h"

namespace keybook {

inline constexpr int kCwMemoryCount = 9;
using CwMessages = std::array<std::string, kCwMemoryCount>;

// txtF1 .. txtF8, txtF10 in file order.
inline constexpr std::array<Control, kCwMemoryCount> kCwMemoryBoxes = {
    Control::txtF1, Control::txtF2, Control::txtF3, Control::txtF4, Control::txtF5,
    Control::txtF6, Control::txtF7, Control::txtF8, Control::txtF10};

std::optional<CwMessages> readCwMessages(const DataFolder&);
CwMessages defaultCwMessages(const std::string& call, const std::string& report,
                             const std::string& name);

}  // namespace keybook
