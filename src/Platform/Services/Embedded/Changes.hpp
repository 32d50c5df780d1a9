#pragma once

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyInventory.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Platform::Embedded {

class SqliteConnection;

// The economy's rules as the worker sees them. Never changed once made.
struct EconomyRules {
    std::vector<std::string> currencyIds;  // sorted, unique
    std::vector<std::string> definitionIds;
    std::int64_t maxBalance = 0;
};

// The single changes of the player's data, each run on the worker inside a write transaction
// the caller holds. A refusal throws ServiceFailure (naming its subject) and leaves the
// transaction for the caller to roll back; the single calls and the all-or-nothing operation
// share them, so both refuse alike.
namespace Changes {

// Returns the new balance.
std::int64_t changeBalance(SqliteConnection& db, const std::string& playerId, const EconomyRules& rules,
                           const std::string& currencyId, std::int64_t amount, bool increment);
InventoryItem addItem(SqliteConnection& db, const std::string& playerId, const EconomyRules& rules,
                      const std::string& definitionId, const std::string& playerItemId, const TextMap& instanceData);
// `version`: the one last seen (Conflict when another is current); empty: overwrite.
InventoryItem updateItem(SqliteConnection& db, const std::string& playerId, const std::string& playerItemId,
                         const TextMap& instanceData, std::optional<std::int64_t> version);
void deleteItem(SqliteConnection& db, const std::string& playerId, const std::string& playerItemId,
                std::optional<std::int64_t> version);
// Checks a value before any write (key, size); returns its stored kind and text.
struct CloudRow {
    std::string kind;  // "text" or "map"
    std::string stored;
};
CloudRow cloudRow(const std::string& key, const CloudValue& value);
// Returns the key's new version. `version` 0: the key must not exist yet.
std::int64_t writeCloud(SqliteConnection& db, const std::string& playerId, const std::string& key,
                        const CloudRow& row, std::optional<std::int64_t> version);
// LimitExceeded when the player now keeps more keys than allowed.
void requireCloudKeyCount(SqliteConnection& db, const std::string& playerId);

void requireItemId(const std::string& id);
void requireCloudKey(const std::string& key);
TextMap readInstanceData(const std::string& json, const std::string& itemId);

}  // namespace Changes
}  // namespace Vellum::Platform::Embedded
