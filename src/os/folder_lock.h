#pragma once
// One running Keybook per data folder. Two windows on one folder would each append to the
// log while counting only their own contacts, and each whole-file write would undo the
// other's; so a window holds the folder while it runs.

#include <filesystem>
#include <string>

namespace keybook {

class FolderLock {
public:
    // In the data folder; while the folder is held it names the holder's process.
    static constexpr const char* kFileName = "Keybook.lock";

    enum class State {
        Held,          // this object holds the folder until it goes
        HeldByOther,   // another process (or another lock of this one) holds it
        Unavailable,   // no lock file can be made (a read-only folder): nobody is held off
        Refused,       // something other than a file of its own stands at the lock's name
    };

    // Takes the folder when it is free. The lock is the kernel's (flock) and ends with the
    // process that held it, so the lock file a crash leaves behind is simply taken over.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // With HeldByOther: the process id the holder wrote, or 0 when it could not be read.
    long holder() const { return holder_; }
    // With Refused: what stands there ("a symbolic link", "a folder", ...), and where.
    const std::string& refused() const { return refused_; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string refused_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
};

}  // namespace keybook
