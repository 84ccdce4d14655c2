/*
 * Gives the logbook its data folder on a POSIX file system. Each operation first resolves the name
 * to a path, matching an existing file whatever its letter case, then works through raw system
 * calls and throws a FileError made from errno when one fails. Appends write a line, fsync it and
 * truncate back to the old length if that fails; whole-file writes go to "<name>.new", are synced
 * and then renamed over the target. Renames, moves, new folders and first appends then sync the
 * folder itself so the new entry survives a crash.
 */
#include "os/os_data_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "logbook/data_files.h"
#include "logbook/file_error.h"

namespace keybook {
namespace {

// Any errno not listed here, EIO for instance, becomes a device I/O error.
FileError errorFromErrno(int err) {
    using namespace error_number;
    switch (err) {
        case ENOENT: return {kFileNotFound, "File not found"};
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return {kDiskFull, "Disk full"};
        case EACCES:
        case EPERM:
        case EISDIR:
        case EROFS:
        case ETXTBSY: return {kPathFileAccess, "Path/File access error"};
        default: return {kDeviceIo, "Device I/O error"};
    }
}

// Loops because write may take fewer bytes than asked: writing 10 bytes of which 3 are taken
// leaves 7 for the next round. EINTR retries; any other failure returns false with errno still set
// for the caller.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Owns one descriptor and closes it when it goes out of scope, so each throw below leaves no
// descriptor open; -1 means nothing is owned.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // close() can report a delayed write error (network and some local file systems).
    bool close() {
        // fd_ is cleared before closing, so the destructor never closes the number a second time,
        // whether or not this close fails.
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A file just created is only safe once its folder entry is on disk too.
void syncDirectory(const std::filesystem::path& path) {
    // A folder that cannot be opened is simply not synced; no error is raised.
    Fd dir(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

OsDataFolder::OsDataFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

// The exact canonical name wins when it exists. Otherwise the folder is scanned and the first
// entry, in directory order, that matches ignoring case or canonicalizes to the same name is used.
// An unreadable folder or no match gives the exact path, which is where a new file is created.
std::filesystem::path OsDataFolder::resolve(std::string_view name) const {
    std::string wanted = files::canonicalName(name);
    std::filesystem::path exact = folder_ / wanted;
    std::error_code ec;
    if (std::filesystem::exists(exact, ec)) return exact;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string onDisk = it->path().filename().string();
        if (files::sameNameIgnoringCase(onDisk, wanted) ||
            files::canonicalName(onDisk) == wanted)
            return it->path();
    }
    return exact;
}

bool OsDataFolder::exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(resolve(name), ec);
}

// Reads the whole file in 64 KiB chunks; EINTR retries, and any other read error throws, so
// partial content is never returned.
std::string OsDataFolder::readText(std::string_view name) const {
    std::filesystem::path path = resolve(name);
    std::error_code ec;
    // Opening a folder read-only succeeds, so a folder is refused before the open with the error a
    // write to it would give.
    if (std::filesystem::is_directory(path, ec)) throw errorFromErrno(EISDIR);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw errorFromErrno(errno);
    std::string content;
    char buffer[1 << 16];
    while (true) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw errorFromErrno(errno);
        if (n == 0) break;
        content.append(buffer, static_cast<std::size_t>(n));
    }

    return content;
}

void OsDataFolder::appendLine(std::string_view name, std::string_view line) {
    std::filesystem::path path = resolve(name);
    Fd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw errorFromErrno(errno);
    // The length before this append serves twice: to look at the last byte, and to truncate back
    // to it should the write fail.
    off_t before = ::lseek(fd.get(), 0, SEEK_END);
    std::string bytes;
    // A line cut short by a crash has no line end; the new line must not glue onto it.
    char last = '\n';
    // A file ending "...599" with no line end gets "\r\n" before the new line. If the pread fails,
    // last stays '\n' and no separator is added.
    if (before > 0 && ::pread(fd.get(), &last, 1, before - 1) == 1 && last != '\n') bytes = "\r\n";
    bytes += line;
    bytes += "\r\n";
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0) {
        int err = errno;
        // Take back a half-written line, so the next append starts a clean line.
        if (before >= 0 && ::ftruncate(fd.get(), before) == 0) ::fsync(fd.get());
        throw errorFromErrno(err);
    }
    if (!fd.close()) throw errorFromErrno(errno);
    // An empty or newly created file may have a folder entry not yet on disk.
    if (before == 0) syncFolder();
}

void OsDataFolder::syncFolder() const { syncDirectory(folder_); }

// The old file stays whole until the rename replaces it in one step; a failure at any point
// removes the temporary file and leaves the old file as it was.
void OsDataFolder::writeText(std::string_view name, std::string_view bytes) {
    std::filesystem::path path = resolve(name);
    std::filesystem::path temp = path;
    temp += ".new";
    {
        // O_TRUNC discards a ".new" left behind by an earlier write that did not finish.
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) throw errorFromErrno(errno);
        if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
            int err = errno;
            ::unlink(temp.c_str());
            throw errorFromErrno(err);
        }
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(temp.c_str());
        throw errorFromErrno(err);
    }
    syncFolder();
}

void OsDataFolder::ensureExists(std::string_view name) {
    std::filesystem::path path = resolve(name);
    // Opening for append without writing creates an empty file when none exists and leaves an
    // existing one untouched.
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0) throw errorFromErrno(errno);
}

void OsDataFolder::remove(std::string_view name) {
    std::filesystem::path path = resolve(name);
    if (::unlink(path.c_str()) != 0) throw errorFromErrno(errno);
}

void OsDataFolder::rename(std::string_view from, std::string_view to) {
    // Both names are resolved, so a target that exists under another letter case is the one
    // replaced.
    const std::filesystem::path source = resolve(from), target = resolve(to);
    if (::rename(source.c_str(), target.c_str()) != 0) throw errorFromErrno(errno);
    syncFolder();
}

void OsDataFolder::createFolder(std::string_view folder) {
    // The folder name is not resolved; it is used exactly as given.
    const std::filesystem::path path = folder_ / std::string(folder);
    if (::mkdir(path.c_str(), 0755) != 0) {
        if (errno == EEXIST) throw FileError(error_number::kFileAlreadyExists, "File already exists");
        throw errorFromErrno(errno);
    }
    syncFolder();
}

// Moves only within the data folder's own file system, so a move is one rename and a file
// is always whole in one place or the other.
std::optional<std::string> OsDataFolder::moveIntoFolder(std::string_view name,
                                                        std::string_view folder) {
    // symlink_status looks at the entry itself, so a symbolic link is moved and not followed; a
    // missing source gives nullopt instead of a throw.
    const std::filesystem::path source = resolve(name);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(source, ec))) return std::nullopt;
    // The name as it stands on disk is returned so moveBackFromFolder can restore it with the same
    // letter case.
    const std::string onDisk = source.filename().string();
    const std::filesystem::path target = folder_ / std::string(folder) / onDisk;
    // rename would silently replace an existing file, so an existing target is refused first.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
        throw FileError(error_number::kFileAlreadyExists, "File already exists");
    if (::rename(source.c_str(), target.c_str()) != 0) throw errorFromErrno(errno);
    // A rename changes two folders' entries, so both are synced.
    syncDirectory(target.parent_path());
    syncFolder();
    return onDisk;
}

void OsDataFolder::moveBackFromFolder(std::string_view folder, std::string_view onDiskName) {
    const std::filesystem::path source = folder_ / std::string(folder) / std::string(onDiskName);
    const std::filesystem::path target = folder_ / std::string(onDiskName);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec)))
        throw FileError(error_number::kFileAlreadyExists, "File already exists");
    if (::rename(source.c_str(), target.c_str()) != 0) throw errorFromErrno(errno);
    syncFolder();
    syncDirectory(source.parent_path());
}

void OsDataFolder::keepAs(std::string_view from, std::string_view to) {
    const std::filesystem::path source = resolve(from), target = resolve(to);
    // A hard link gives the file its second name without copying any bytes.
    if (::link(source.c_str(), target.c_str()) == 0) {
        syncFolder();
        return;
    }
    // File systems without second names (FAT on a USB stick) get a copy.
    if (errno == EPERM || errno == EXDEV || errno == EMLINK || errno == EOPNOTSUPP || errno == ENOSYS) {
        // The base class's fallback makes a copy.
        DataFolder::keepAs(from, to);
        return;
    }
    // Any other failure, an existing target among them, throws.
    throw errorFromErrno(errno);
}

// writeText's copies are "<name>.new"; nothing else of the folder is touched.
void OsDataFolder::removeUnfinishedWrites() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // name.size() > 4 keeps a file named just ".new"; a symbolic link is skipped even when it
        // points at a regular file.
        if (name.size() > 4 && name.ends_with(".new") && it->is_regular_file(ec) &&
            !it->is_symlink(ec))
            ::unlink(it->path().c_str());
    }
}

void OsDataFolder::removeEmptyFolder(std::string_view folder) {
    // rmdir fails on a folder that still holds files, and then the folder stays and nothing is
    // thrown.
    if (::rmdir((folder_ / std::string(folder)).c_str()) == 0) syncFolder();
}

}  // namespace keybook
