#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform {

// Replaces the whole content of `path` so that a reader (or a restart after a
// crash at any moment) sees either the old content or the new, never a mix:
// write a temporary file beside it, flush it to disk, rename it into place and
// flush the directory. The file is owner-only (0600).
bool writeFileAtomically(const std::filesystem::path& path, std::string_view content, std::string& error);

// The whole content of a file, or nothing if it does not exist or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// What reading a data file found: its content; nothing, because there is no such file; or
// why it could not be read (no permission, not a regular file, an I/O error, too large).
struct FileRead {
    std::optional<std::string> content;
    std::string error;
    bool missing() const { return !content && error.empty(); }
};

// Reads the whole file if it holds at most `maxBytes` bytes. A directory, a pipe or a device
// at the path is an error (never waited on), and so is a larger file (the error names its size).
FileRead readFileUpTo(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Moves a file the game cannot use to "<name>.damaged-<seconds since 1970>" beside it, so a
// new one can take its place while the old bytes stay on disk. Never replaces another file
// (a second damaged file in the same second gets "-2", "-3"...). Returns the new path, or
// nothing (with `error`) when it could not be moved: the file is then where it was.
std::optional<std::filesystem::path> keepAside(const std::filesystem::path& path, std::string& error);

}  // namespace Vellum::Platform
