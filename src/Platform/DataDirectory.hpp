#pragma once

#include <filesystem>
#include <string>

namespace Vellum::Platform {

// "$XDG_DATA_HOME/vellum", else "~/.local/share/vellum".
std::filesystem::path defaultDataDirectory();

// Makes the data directory ready for use. A missing one is created, with its parents, and
// only it is made owner-only (0700). An existing directory is used as it is: its mode is its
// owner's choice, and changing it would take the sticky bit and everyone's access off a
// shared directory such as /tmp. When `warning` is given, it is set to a line to log if
// other users may write in the directory. Returns false, with `error`, if it cannot be used.
bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string& error, std::string* warning = nullptr);

}  // namespace Vellum::Platform
