#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Vellum::Platform {

// A local preference as the preference store keeps it: a whole number or a text.
using PreferenceValue = std::variant<std::int32_t, std::string>;

// A player's whole save written to one file (the embedded backend's way of moving a save to
// another device): their balances, items and cloud store, with the data directory's local
// preferences and whole-file saves.
struct ExportedSave {
    std::filesystem::path file;
    std::string playerId;
};

// What an imported save file brought. The backend has switched to its player (and cached
// the session); the game puts `preferences` into its preference store in place of the old
// ones. `keptAside` is the save file of the player that was signed in before.
struct ImportedSave {
    std::string playerId;
    std::filesystem::path keptAside;
    std::map<std::string, PreferenceValue> preferences;
};

// The name a save file is written under: "vellum-save-<UTC time>.json".
inline constexpr const char* kSaveFilePrefix = "vellum-save-";
inline constexpr const char* kSaveFileExtension = ".json";

// The most recently changed save file ("vellum-save-*.json") in the directory, if any (none
// when the directory is a symbolic link).
std::optional<std::filesystem::path> newestSaveFile(const std::filesystem::path& directory);

}  // namespace Vellum::Platform
