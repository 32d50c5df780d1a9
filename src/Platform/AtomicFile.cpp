/*
 * Replaces, reads and sets aside whole files through POSIX calls and file streams. A write goes to
 * a temporary file first and reaches the real name only by a rename, so a failure before that
 * leaves the old file untouched. Failures come back as return values with a text built from errno,
 * which has to be read before another system call can overwrite it. The size-limited read also
 * tells a missing file from an unreadable one.
 */
#include "Platform/AtomicFile.hpp"

#include "Platform/Web/BrowserStorage.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Vellum::Platform {

namespace {
std::string lastError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool writeAll(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        // A write may take only part of the data: if 4096 of 10000 bytes are accepted, the loop
        // goes on with the remaining 5904. Empty content succeeds without a write.
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error) {
    std::filesystem::path temp = path;
    // The temporary sits in the same directory because a rename cannot cross file systems. The
    // process id keeps two running processes from sharing one: "save" in process 42 uses
    // "save.tmp42".
    temp += ".tmp" + std::to_string(::getpid());
    // O_NOFOLLOW makes the open fail if the temporary name is a symbolic link, instead of writing
    // to its target.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = lastError("cannot create the temporary file");
        return false;
    }
    // A temporary left by a crashed run keeps its old mode through O_CREAT; force owner-only.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, content) && ::fsync(fd) == 0;
    if (!ok) error = lastError("cannot write the temporary file");
    // The descriptor is closed whether or not the write worked, but a close error is reported only
    // if nothing failed earlier, so the first cause is kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = lastError("cannot close the temporary file");
    }
    // The rename comes after the fsync, so the real name does not point at content that has yet to
    // reach the disk.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = lastError("cannot move the file into place");
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // The new content is already in place here, so failing to open or flush the directory does not
    // turn the result into a failure.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    Web::noteStorageWrites();  // the browser build copies it into the browser's storage
    return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    // For an empty file this sets the fail bit on the buffer, not on the input, so the result is
    // an empty string and not nullopt.
    buffer << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buffer.str();
}

FileRead readFileUpTo(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking, so a pipe planted at the name cannot hold the game up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Nothing there (a part of the path that is not a directory holds no file either).
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return {std::nullopt, std::strerror(errno)};
    }
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // The open descriptor is examined, not the path, so the file checked is the one read even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return {std::nullopt, std::strerror(errno)};
    if (S_ISDIR(info.st_mode)) return {std::nullopt, "it is a directory"};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, "it is not a regular file"};
    const auto tooLarge = [&](std::uintmax_t size) {
        return FileRead{std::nullopt, "it holds " + std::to_string(size) + " bytes, more than the " +
                                          std::to_string(maxBytes) + " allowed"};
    };
    // A file of exactly maxBytes is accepted; a larger one is refused before any of it is read.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge(static_cast<std::uintmax_t>(info.st_size));
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, std::strerror(errno)};
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // The file may grow while it is read.
        if (content.size() > maxBytes) return tooLarge(content.size());
    }
    return {std::move(content), {}};
}

std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string& error) {
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        std::filesystem::path aside = path;
        aside += ".damaged-" + std::to_string(stamp);
        if (attempt > 1) aside += "-" + std::to_string(attempt);
#ifdef RENAME_NOREPLACE
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
        // The name is taken, so the next attempt adds a higher number. Errors other than this and
        // the two below end the search.
        if (errno == EEXIST) continue;
        const bool noReplaceMissing = errno == EINVAL || errno == ENOSYS;
#else
        const bool noReplaceMissing = true;  // no renameat2 at all (the browser build)
#endif
        if (noReplaceMissing) {
            // A file system without RENAME_NOREPLACE: check first, then rename.
            struct stat existing {};
            // lstat does not follow links, so even a dangling symbolic link counts as a taken
            // name.
            if (::lstat(aside.c_str(), &existing) == 0) continue;
            if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        }
        error = std::strerror(errno);
        return std::nullopt;
    }
    error = "too many damaged copies of it are kept already";
    return std::nullopt;
}

}  // namespace Vellum::Platform
