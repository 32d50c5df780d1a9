#pragma once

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

}  // namespace Vellum::Platform
