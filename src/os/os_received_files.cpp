/*
 * Gives the received-logs view plain file-system access through the standard library: listing a
 * folder, reading and writing whole files, and making folders. Failures come back as an empty
 * optional or false, never as a throw. A received folder can also be opened as an OsDataFolder for
 * the logbook's own file handling.
 */
#include "os/os_received_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "os/os_data_folder.h"

namespace keybook {

namespace fs = std::filesystem;

std::optional<std::vector<ReceivedFiles::Entry>> OsReceivedFiles::list(const std::string& folder) const {
    std::error_code ec;
    std::vector<Entry> out;
    // An error ends the loop with ec set, so a folder listed only in part returns nullopt.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        out.push_back({it->path().string(), it->is_directory(ec)});
    if (ec) return std::nullopt;
    // Sorted by full path, so the order never depends on the directory's own order.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return out;
}

std::optional<std::string> OsReceivedFiles::read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

std::unique_ptr<DataFolder> OsReceivedFiles::dataFolder(const std::string& path) const {
    return std::make_unique<OsDataFolder>(path);
}

bool OsReceivedFiles::makeFolder(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the result: a folder that already existed counts as success.
    return fs::is_directory(path, ec);
}

bool OsReceivedFiles::write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // close flushes the stream, so its state afterwards reflects a failed write as well.
    return static_cast<bool>(out);
}

std::string OsReceivedFiles::join(const std::string& folder, const std::string& name) const {
    return (fs::path(folder) / name).string();
}

}  // namespace keybook
