/*
 * Keeps a second process off a data directory by means of flock() on a file inside it. The
 * descriptor carries the lock: acquire() opens, checks and locks it, then hands it to the returned
 * object, whose destructor closes it. Each failure after opening closes the descriptor first.
 */
#include "Platform/DataDirectoryLock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vellum::Platform {

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& dir, std::string& error,
                                                              bool* heldByAnother) {
    if (heldByAnother) *heldByAnother = false;
    const std::filesystem::path file = dir / kLockFile;
    // Not through a symbolic link (a dangling one would create its target), and never waiting
    // on a pipe planted at the name.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int why = errno;
        if (why == ELOOP) {
            error = file.string() + " is a symbolic link; the game opens only a file of its own there";
        } else if (why == EISDIR) {
            error = file.string() + " is a directory, not the lock file";
        } else {
            error = "cannot open " + file.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the answer concerns the very file
    // that gets locked.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = file.string() + " is not a regular file (a pipe or a device), so it cannot be the lock file";
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other
    // process to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            if (heldByAnother) *heldByAnother = true;
            error = "the data directory " + dir.string() + " is in use by another Vellum";
        } else {
            error = "cannot lock " + file.string() + ": " + std::strerror(why);
        }
        return nullptr;
    }
    return std::make_unique<DataDirectoryLock>(fd);
}

}  // namespace Vellum::Platform
