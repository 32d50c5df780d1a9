/*
 * Creates, reads and replaces owner-only files through POSIX calls, and draws random hex digits
 * from the operating system. File operations hand failures back as error texts, while randomHex
 * throws when the system gives it no bytes. Writing goes to a temporary beside the target, which
 * is synced and then renamed, so the name holds either the old content or the new. Both public
 * readers share readWhole and differ in their open flags and in how much of its result they pass
 * on.
 */
#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include "Platform/DataDirectory.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Vellum::Platform::Embedded {

namespace {

// Reads the global errno, so call it straight after the failed call, before another call can
// overwrite the reason.
std::string errnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // reused.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Leaves -1 behind, so the destructor skips a descriptor the caller now closes itself.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// write may accept only part of the data: if it takes 4096 of 10000 bytes, the loop goes on with
// the remaining 5904. Empty content succeeds without a call.
bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> symbolicLinkError(const std::filesystem::path& dir) {
    struct stat link {};
    // lstat describes the link itself, where stat would describe its target. A path that cannot be
    // examined, such as a missing one, yields no error here.
    if (::lstat(dir.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        return "refusing the directory " + dir.string() + ": it is a symbolic link, not a directory of its own";
    }
    return std::nullopt;
}

std::optional<std::string> ensurePrivateDirectory(const std::filesystem::path& dir) {
    std::string error;
    if (!Platform::ensurePrivateDirectory(dir, error)) return "cannot use the directory " + dir.string() + ": " + error;
    return std::nullopt;
}

std::optional<std::string> ensurePrivateFile(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd.get() < 0 && errno == ELOOP) return "refusing " + file.string() + ": it is a symbolic link";
    if (fd.get() < 0) return errnoText("cannot open", file);
    // The mode given to open counts only when the file is created, so an existing file is
    // tightened here, through the descriptor rather than the name.
    if (::fchmod(fd.get(), 0600) != 0) return errnoText("cannot restrict", file);
    return std::nullopt;
}

std::optional<std::string> writePrivateFile(const std::filesystem::path& file, std::string_view content) {
    // mkostemp creates the file with O_EXCL and mode 0600 under a random suffix.
    std::string pattern = file.string() + ".tmp.XXXXXX";
    // mkostemp writes the chosen suffix over the X characters, so it needs a writable, zero-ended
    // buffer, and the final name can be read only after the call.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
    const std::filesystem::path temporary(name.data());
    if (fd.get() < 0) return errnoText("cannot create a temporary file for", file);
    const auto failed = [&](const char* what) {
        // The text is built before unlink, which may change errno.
        auto error = errnoText(what, temporary);
        ::unlink(temporary.c_str());
        return error;
    };
    // The data must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at incomplete content.
    if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0) return failed("cannot write");
    // close can still report a delayed write error, so it is checked here instead of being left to
    // the destructor.
    if (::close(fd.release()) != 0) return failed("cannot write");
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        auto error = errnoText("cannot replace", file);
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the directory's own sync.
    const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // The file is already replaced by now, so a failure to open or sync the directory does not
    // turn the result into an error.
    FileDescriptor directory(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() >= 0) ::fsync(directory.get());
    return std::nullopt;
}

namespace {

SmallFileRead readWhole(const std::filesystem::path& file, std::size_t maxBytes, int flags) {
    // Non-blocking, so a pipe planted at the name cannot hold the game up.
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | flags));
    if (fd.get() < 0) {
        // An empty result is what SmallFileRead::missing() recognises; the other failures carry an
        // error text.
        if (errno == ENOENT) return {};
        if (errno == ELOOP) return {std::nullopt, "refusing " + file.string() + ": it is a symbolic link"};
        return {std::nullopt, errnoText("cannot read", file)};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return {std::nullopt, errnoText("cannot read", file)};
    if (!S_ISREG(info.st_mode)) {
        return {std::nullopt, "cannot read " + file.string() + ": " +
                                  (S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file")};
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, errnoText("cannot read", file)};
        }
        if (got == 0) break;
        content.append(buffer, static_cast<std::size_t>(got));
        // Checked while reading, so an oversized file stops the loop early. With maxBytes 5000, a
        // file of 5000 bytes passes and one of 5001 is refused.
        if (content.size() > maxBytes) {
            return {std::nullopt, file.string() + " is larger than " + std::to_string(maxBytes) + " bytes"};
        }
    }
    return {std::move(content), std::nullopt};
}

}  // namespace

SmallFileRead readPrivateFile(const std::filesystem::path& file, std::size_t maxBytes) {
    return readWhole(file, maxBytes, O_NOFOLLOW);
}

std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t maxBytes) {
    // Without O_NOFOLLOW a link at the name is followed, and dropping the error makes a missing
    // file and a failed read look the same.
    return readWhole(file, maxBytes, 0).content;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    std::size_t filled = 0;
    while (filled < bytes) {
#ifdef __EMSCRIPTEN__
        // The browser's crypto.getRandomValues, at most 256 bytes a call.
        const std::size_t want = std::min<std::size_t>(bytes - filled, 256);
        const ssize_t got = ::getentropy(raw.data() + filled, want) == 0 ? static_cast<ssize_t>(want) : -1;
#else
        // May deliver fewer bytes than asked, so the loop continues from `filled` until the buffer
        // is full.
        const ssize_t got = ::getrandom(raw.data() + filled, bytes - filled, 0);
#endif
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("no random bytes from the system: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes * 2);
    for (unsigned char byte : raw) {
        // The high half comes first: 0x3f becomes "3f", and 16 bytes give 32 digits.
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xf];
    }
    return hex;
}

}  // namespace Vellum::Platform::Embedded
