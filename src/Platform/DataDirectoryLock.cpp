/*
 * Takes an exclusive flock on a file in the data directory without waiting for it, and ties the
 * lock to an object whose destructor closes the descriptor.
 */
#include "Platform/DataDirectoryLock.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Vellum::Platform {

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::acquire(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path file = dir / kLockFile;
    // O_CLOEXEC keeps a program started with exec from inheriting the descriptor, which would hold
    // the lock on after the game has ended.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close(), which may change errno.
        const int why = errno;
        ::close(fd);
        error = why == EWOULDBLOCK ? "the data directory " + dir.string() + " is in use by another Vellum"
                                   : "cannot lock " + file.string() + ": " + std::strerror(why);
        return nullptr;
    }
    return std::make_unique<DataDirectoryLock>(fd);
}

}  // namespace Vellum::Platform
