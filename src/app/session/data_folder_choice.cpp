/*
 * Picks the data folder in a fixed order: a non-empty argument, then a non-empty environment
 * value, then the start folder when it holds a log or registration, and otherwise the user folder.
 * seedDataFolder then creates a folder when needed and gives it the shipped chapter table.
 */
#include "app/session/data_folder_choice.h"

#include <system_error>

#include "logbook/data_files.h"
#include "os/os_data_folder.h"

namespace keybook {

DataFolderChoice chooseDataFolder(const std::optional<std::string>& argument,
                                  const char* environment,
                                  const std::filesystem::path& startedIn,
                                  const std::filesystem::path& userFolder) {
    // An empty argument or environment value counts as absent.
    if (argument && !argument->empty()) return {*argument, false};
    if (environment && *environment) return {environment, false};
    const OsDataFolder here(startedIn);
    if (here.exists(files::kQsoLog) || here.exists(files::kLogOn)) return {startedIn, false};
    return {userFolder, true};
}

std::string seedDataFolder(const std::filesystem::path& folder,
                           const std::filesystem::path& shippedChapterTable) {
    std::error_code ec;
    // With an error_code, a folder that already exists is not an error.
    std::filesystem::create_directories(folder, ec);
    if (ec) return "Cannot create the data folder " + folder.string() + ": " + ec.message();
    if (OsDataFolder(folder).exists(files::kChapterTable)) return {};
    // Neither the existence check nor the copy is attempted when a table is already present.
    if (!std::filesystem::exists(shippedChapterTable, ec))
        return "The shipped chapter table " + shippedChapterTable.string() + " is missing";
    // copy_options::none refuses an existing target, so a table that appears meanwhile stays.
    std::filesystem::copy_file(shippedChapterTable, folder / files::kChapterTable,
                               std::filesystem::copy_options::none, ec);
    // A table already at the target is accepted as success.
    if (ec && ec != std::errc::file_exists)
        return "Cannot copy the chapter table into " + folder.string() + ": " + ec.message();
    return {};
}

}  // namespace keybook
