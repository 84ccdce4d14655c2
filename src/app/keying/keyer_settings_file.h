#pragma once
// The keyer chosen in Keyer Settings, kept in a file of its own in the data folder so that
// none of the contest's files changes: one quoted line of the kind ("DTR", "WINKEYER",
// "RIG") and the device.

#include "platform/data_folder.h"
#include "platform/keyer_choice.h"

namespace keybook {

inline constexpr std::string_view kKeyerSettingsFile = "KeybookKeyer.txt";

// The stored choice; a missing or damaged file gives the DTR line, the keyer of old.
KeyerChoice readKeyerSettings(const DataFolder&);
// Throws FileError; the old file stays when the write fails.
void writeKeyerSettings(DataFolder&, const KeyerChoice&);

}  // namespace keybook
