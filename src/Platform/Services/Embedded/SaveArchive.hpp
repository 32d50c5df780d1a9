#pragma once

#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/SaveFile.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform::Embedded {

// A cloud value as the store keeps it: a text, or a flat map kept as its JSON text.
struct StoredCloudValue {
    bool isMap = false;
    std::string stored;
};

// Everything a save file carries for one player.
struct SaveContents {
    std::string playerId;
    std::int64_t createdAt = 0;
    std::int64_t exportedAt = 0;
    std::map<std::string, std::int64_t> balances;
    std::vector<InventoryItem> inventory;  // in the order the items were added
    std::map<std::string, StoredCloudValue> cloud;
    std::map<std::string, PreferenceValue> preferences;
    std::map<std::string, std::string> files;  // whole-file saves of the data directory, by name
};

// What a save file may hold: the economy of this game, within the stores' own limits.
struct SaveRules {
    std::vector<std::string> currencyIds;
    std::vector<std::string> inventoryDefinitionIds;
    std::int64_t maxBalance = 0;
    // The largest whole number item data may hold (the game keeps its counts, levels and
    // points in 32 bits); a save with a larger one is refused, never wrapped.
    std::int64_t maxItemNumber = std::numeric_limits<std::int32_t>::max();
};

// Save files larger than this are not read.
inline constexpr std::size_t kMaxSaveFileBytes = 128u * 1024 * 1024;

// The file's text: a JSON object marked "vellum-save" version 1, sealed with a SHA-256 of
// its content. Throws ServiceFailure (InvalidArgument) when a text in it is not UTF-8.
std::string encodeSave(const SaveContents& save);

// Reads a save file's text back, checking all of it: its mark and version, the seal (a
// damaged or truncated file fails it), and every value against the rules. Throws
// ServiceFailure (InvalidArgument) with a message that says what is wrong.
SaveContents decodeSave(std::string_view text, const SaveRules& rules);

// Whether a file of the data directory with this name is one of the game's whole-file saves,
// as opposed to the backend's own files (its database, the cached session, the lock, the
// log, the preferences, temporaries and files set aside).
bool isWholeFileSaveName(std::string_view name);

}  // namespace Vellum::Platform::Embedded
