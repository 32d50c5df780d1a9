#include "Platform/DataDirectory.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vellum::Platform {

std::filesystem::path defaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "vellum";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    std::filesystem::path base = (home && *home) ? std::filesystem::path(home) : std::filesystem::temp_directory_path();
    return base / ".local" / "share" / "vellum";
}

namespace {

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Creates the directory owner-only from the start (no moment with a wider mode), its
// parents with the usual mode. A directory someone else made meanwhile is left as it is.
bool createOwnerOnly(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    if (::mkdir(dir.c_str(), 0700) != 0) {
        if (errno == EEXIST) return true;
        error = std::strerror(errno);
        return false;
    }
    // The umask may have taken the owner's own bits.
    if (::chmod(dir.c_str(), 0700) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

bool ensurePrivateDirectory(const std::filesystem::path& given, std::string& error, std::string* warning) {
    // "dir/" names the same directory as "dir".
    const std::filesystem::path dir = given.has_filename() ? given : given.parent_path();
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            error = std::strerror(errno);
            return false;
        }
        if (!createOwnerOnly(dir, error)) return false;
        if (::stat(dir.c_str(), &info) != 0) {
            error = std::strerror(errno);
            return false;
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        error = "it is not a directory";
        return false;
    }
    // Sticky or not: in a directory others can write to, they can make files under the names
    // the game uses before it does (a sticky bit only stops them removing the game's own).
    if (warning && (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        *warning = "Warning: other users can write in the data directory " + dir.string() + " (mode " +
                   octal(info.st_mode) + "); they could put files there under the names the game uses. " +
                   "A directory only you can write to is safer.";
    }
    return true;
}

}  // namespace Vellum::Platform
