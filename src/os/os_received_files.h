#pragma once
// The folder of logs received, on the real file system.

#include "platform/received_files.h"

namespace keybook {

class OsReceivedFiles : public ReceivedFiles {
public:
    std::optional<std::vector<Entry>> list(const std::string& folder) const override;
    std::optional<std::string> read(const std::string& path) const override;
    std::unique_ptr<DataFolder> dataFolder(const std::string& path) const override;
    bool makeFolder(const std::string& path) override;
    bool write(const std::string& path, const std::string& text) override;
    std::string join(const std::string& folder, const std::string& name) const override;
};

}  // namespace keybook
