#pragma once
// The texts start-up shows: the greeting of a first run and the start message.

#include <string>
#include <string_view>

namespace keybook {

inline constexpr std::string_view kProgramCaption = "KEYBOOK 23da                    by N0CALL";
inline constexpr std::string_view kStartMessageTitle = "IMPORTANT!!!  READ THIS CAREFULLY!!!  ";
inline constexpr std::string_view kSecondFirstRunMessage =
    "You will now input information used by Keybook for logging and printing reports";

// `dataFolder`: where the log and the additional files are kept, named in the text (the
// program's own folder is /usr/bin once installed); empty leaves it out.
std::string greetingText(std::string_view dataFolder = {});
std::string startMessageText();
// Another Keybook holds the data folder; `pid` is its process id, 0 when it is not known.
std::string folderInUseText(long pid);
// The data folder named for this start does not exist, or is not a folder.
std::string missingFolderText(const std::string& folder);
// The lock file's name holds `what` (a symbolic link, a folder, ...) instead of a file of its
// own; `lockPath` is where.
std::string lockRefusedText(const std::string& lockPath, const std::string& what);

}  // namespace keybook
