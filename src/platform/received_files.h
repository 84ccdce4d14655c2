#pragma once
// The folder where a log manager keeps the logs received: Cabrillo logs, submission files and
// Keybook data folders side by side. Paths are as the system spells them.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data_folder.h"

namespace keybook {

class ReceivedFiles {
public:
    virtual ~ReceivedFiles() = default;
    struct Entry {
        std::string path;
        bool folder = false;
    };
    // What the folder holds, by name; nothing when it cannot be read.
    virtual std::optional<std::vector<Entry>> list(const std::string& folder) const = 0;
    // A file's bytes; nothing when it cannot be read.
    virtual std::optional<std::string> read(const std::string& path) const = 0;
    virtual std::unique_ptr<DataFolder> dataFolder(const std::string& path) const = 0;
    // Makes the folder when it is not there yet; false when that fails.
    virtual bool makeFolder(const std::string& path) = 0;
    // Replaces the whole file; false when that fails.
    virtual bool write(const std::string& path, const std::string& text) = 0;
    // `name` inside `folder`.
    virtual std::string join(const std::string& folder, const std::string& name) const = 0;
};

}  // namespace keybook
