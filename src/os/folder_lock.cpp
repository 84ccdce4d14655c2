#include "os/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace keybook {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    // Opened read-write without truncating: the holder's process id must survive an attempt.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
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
