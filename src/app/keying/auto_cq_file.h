#pragma once
// The auto-CQ's pause, kept in a file of its own in the data folder so that none of the
// contest's files changes: one line holding the pause in whole seconds.

#include "platform/data_folder.h"

namespace keybook {

inline constexpr std::string_view kAutoCqFile = "KeybookAutoCq.txt";
inline constexpr int kAutoCqPauseDefault = 3;
inline constexpr int kAutoCqPauseLeast = 1;
inline constexpr int kAutoCqPauseMost = 60;

// The pause in `text` when it is a whole number of seconds from 1 to 60.
std::optional<int> parseAutoCqPause(std::string_view text);
// The stored pause in seconds; a missing or damaged file, or a pause out of range, gives
// the default, so a start never fails on it.
int readAutoCqPause(const DataFolder&);
// Throws FileError; the old file stays when the write fails.
void writeAutoCqPause(DataFolder&, int seconds);

}  // namespace keybook
