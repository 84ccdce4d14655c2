#pragma once
// The data folder on the real file system. Appends are written and synced before they
// return and are undone when they fail half-way, so the log never holds a torn line;
// whole-file writes go through a temporary file and a rename.

#include <filesystem>

#include "platform/data_folder.h"

namespace keybook {

class OsDataFolder : public DataFolder {
public:
    explicit OsDataFolder(std::filesystem::path folder);

    bool exists(std::string_view name) const override;
    std::string readText(std::string_view name) const override;
    void appendLine(std::string_view name, std::string_view line) override;
    void writeText(std::string_view name, std::string_view bytes) override;
    void ensureExists(std::string_view name) override;
    void remove(std::string_view name) override;
    void rename(std::string_view from, std::string_view to) override;
    void createFolder(std::string_view folder) override;
    std::optional<std::string> moveIntoFolder(std::string_view name, std::string_view folder) override;
    void moveBackFromFolder(std::string_view folder, std::string_view onDiskName) override;
    void removeEmptyFolder(std::string_view folder) override;
    void removeUnfinishedWrites() override;
    std::string location() const override { return folder_.string(); }
    void keepAs(std::string_view from, std::string_view to) override;

    // The path a name reaches: an existing file of any letter case, else the name as created.
    std::filesystem::path resolve(std::string_view name) const;
    const std::filesystem::path& folder() const { return folder_; }

private:
    void syncFolder() const;

    std::filesystem::path folder_;
};

}  // namespace keybook
