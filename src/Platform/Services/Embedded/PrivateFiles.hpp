#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform::Embedded {

// Files only the player's own account may read: files 0600, directories the game makes 0700.

// Creates the directory (and parents) when missing, owner-only; an existing directory keeps
// its mode. Returns an error text, or nothing on success.
std::optional<std::string> ensurePrivateDirectory(const std::filesystem::path& dir);

// An error naming `dir` when it is a symbolic link: the data directory's own folders
// (exports/, imports/) are never written or read through one. Nothing otherwise.
std::optional<std::string> symbolicLinkError(const std::filesystem::path& dir);

// Creates the file empty when missing, and makes it owner-only. A symlink in its place is
// refused (never followed, never chmodded through).
std::optional<std::string> ensurePrivateFile(const std::filesystem::path& file);

// Replaces the file's content atomically: a 0600 temporary created exclusively under an
// unguessable name beside it (a planted file or symlink is never written through), synced,
// then renamed over the file.
std::optional<std::string> writePrivateFile(const std::filesystem::path& file, std::string_view content);

// What reading a small file found: its content, nothing because it does not exist, or an
// error (no permission, a symlink, a directory, larger than allowed).
struct SmallFileRead {
    std::optional<std::string> content;
    std::optional<std::string> error;
    bool missing() const { return !content && !error; }
};

// Reads the whole file without following a symlink at its name.
SmallFileRead readPrivateFile(const std::filesystem::path& file, std::size_t maxBytes);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// A random secret of `bytes` bytes from the operating system, as hex digits.
std::string randomHex(std::size_t bytes);

}  // namespace Vellum::Platform::Embedded
