#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace Vellum::Platform {

// An advisory lock on the player's data directory, held for as long as this object
// lives (the process, for the game). A second game on the same directory would share
// the player and overwrite the first one's files, so it must not start.
class DataDirectoryLock {
public:
    static constexpr const char* kLockFile = "vellum.lock";

    // Owns `fd`, an open descriptor of the lock file that holds the lock.
    explicit DataDirectoryLock(int fd) : fd_(fd) {}
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
    ~DataDirectoryLock();

    // Null with `error` set when another process holds the directory (then `heldByAnother`
    // is set) or the lock file cannot be used: a symbolic link (never followed), a directory,
    // a pipe or device, a file that cannot be opened. Only the lock file is touched.
    static std::unique_ptr<DataDirectoryLock> acquire(const std::filesystem::path& dir, std::string& error,
                                                      bool* heldByAnother = nullptr);

private:
    int fd_ = -1;
};

}  // namespace Vellum::Platform
