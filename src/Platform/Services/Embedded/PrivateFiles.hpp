#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Vellum::Platform::Embedded {

// Files only the player's own account may read: directories 0700, files 0600.

// Creates the directory (and parents) when missing and makes it owner-only.
// Returns an error text, or nothing on success.
std::optional<std::string> ensurePrivateDirectory(const std::filesystem::path& dir);

// Creates the file empty when missing, and makes it owner-only.
std::optional<std::string> ensurePrivateFile(const std::filesystem::path& file);

// Replaces the file's content atomically (write a 0600 temporary, sync, rename).
std::optional<std::string> writePrivateFile(const std::filesystem::path& file, std::string_view content);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::string> readSmallFile(const std::filesystem::path& file, std::size_t maxBytes);

// A random secret of `bytes` bytes from the operating system, as hex digits.
std::string randomHex(std::size_t bytes);

}  // namespace Vellum::Platform::Embedded
