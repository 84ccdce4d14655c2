#pragma once
// The rig settings, kept in a file of their own in the data folder so that none of the
// contest's files changes: one quoted line of model, port, serial speed, poll interval and
// whether to connect at start ("YES"/"NO").

#include "platform/data_folder.h"
#include "platform/rig.h"

namespace keybook {

inline constexpr std::string_view kRigSettingsFile = "KeybookRig.txt";

// The stored settings; a missing or damaged file gives no rig.
RigSettings readRigSettings(const DataFolder&);
// Throws FileError; the old file stays when the write fails.
void writeRigSettings(DataFolder&, const RigSettings&);

}  // namespace keybook
