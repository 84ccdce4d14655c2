#include "os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace keybook {
namespace {

// What stands at the lock's name when it is anything but a file of its own; empty when it
// may be used.
std::string notALockFile(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (!S_ISREG(st.st_mode)) return "a device, pipe or socket";
    // Another name of the same file: the process id written here would land in it.
    if (st.st_nlink > 1) return "a second name (hard link) of another file";
    return {};
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder) : path_(folder / kFileName) {
    // Opened read-write without truncating: the holder's process id must survive an attempt.
    // Never through a link, and without waiting on a pipe: a lock that is not a file of its
    // own would have the process id written into whatever it leads to.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    struct stat st {};
    if (fd_ < 0) {
        if (::lstat(path_.c_str(), &st) == 0) refused_ = notALockFile(st);
        if (!refused_.empty()) state_ = State::Refused;
        return;
    }
    if (::fstat(fd_, &st) != 0 || !(refused_ = notALockFile(st)).empty()) {
        if (refused_.empty()) refused_ = "unreadable";
        state_ = State::Refused;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0 && ::pwrite(fd_, pid.data(), pid.size(), 0) > 0) ::fsync(fd_);
        return;
    }
    const int err = errno;
    if (err == EWOULDBLOCK) {
        state_ = State::HeldByOther;
        char text[32] = {};
        if (::pread(fd_, text, sizeof text - 1, 0) > 0) holder_ = std::strtol(text, nullptr, 10);
    }
    ::close(fd_);
    fd_ = -1;
}

FolderLock::~FolderLock() {
    if (fd_ < 0) return;
    // The file stays: removing it would let a start that opened it a moment earlier lock a
    // file nobody else can see any more.
    if (::ftruncate(fd_, 0) == 0) ::fsync(fd_);
    ::close(fd_);
}

}  // namespace keybook
