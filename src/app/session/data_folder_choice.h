#pragma once
// Which folder Keybook keeps its files in. A folder named on the command line or in
// KEYBOOK_FOLDER, or a folder started in that already holds a log or a registration, is used
// as it is; otherwise the user's own data folder, so a start from the desktop menu finds the
// same log every time whatever folder the menu starts it in.

#include <filesystem>
#include <optional>
#include <string>

namespace keybook {

struct DataFolderChoice {
    std::filesystem::path folder;
    bool userFolder = false;  // the user's own folder, to be created and given a chapter table
};

DataFolderChoice chooseDataFolder(const std::optional<std::string>& argument,
                                  const char* environment,  // KEYBOOK_FOLDER, or null
                                  const std::filesystem::path& startedIn,
                                  const std::filesystem::path& userFolder);

// Creates the folder when it is missing and gives it a copy of the shipped chapter table when
// it holds none under any spelling. Nothing already there is ever replaced. Returns what went
// wrong, or an empty text.
std::string seedDataFolder(const std::filesystem::path& folder,
                           const std::filesystem::path& shippedChapterTable);

}  // namespace keybook
