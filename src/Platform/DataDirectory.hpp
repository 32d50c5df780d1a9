#pragma once

#include <filesystem>
#include <string>

namespace Vellum::Platform {

// "$XDG_DATA_HOME/vellum", else "~/.local/share/vellum".
std::filesystem::path defaultDataDirectory();

// Creates the directory (and parents) if missing and makes it owner-only (0700).
bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string& error);

}  // namespace Vellum::Platform
