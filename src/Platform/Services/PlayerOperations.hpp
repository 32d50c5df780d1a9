#pragma once

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/EconomyInventory.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vellum::Platform {

// One change of an operation.
struct OperationChange {
    enum class Kind { Increment, Decrement, AddItem, UpdateItem, DeleteItem, CloudWrite };
    Kind kind = Kind::Increment;
    std::string currencyId;    // Increment, Decrement
    std::int64_t amount = 0;   // Increment, Decrement: 1 to 2^31 - 1
    std::string definitionId;  // AddItem
    std::string playerItemId;  // AddItem, UpdateItem, DeleteItem
    TextMap instanceData;      // AddItem, UpdateItem (replaced as a whole)
    std::string cloudKey;      // CloudWrite
    CloudValue cloudValue;     // CloudWrite
    // UpdateItem, DeleteItem, CloudWrite: the version last seen; any other version current
    // refuses the operation (Conflict). 0 for a cloud key: the key must not exist yet.
    // Empty: the backend's own memory of the last version it answered (the hosted server's
    // client keeps one; the services on this device overwrite).
    std::optional<std::int64_t> version;
};

// A list of changes applied together or not at all: a price and what it buys, a reward and
// the record that it was given. Changes apply in the order added, each seeing the ones
// before it (a decrement may spend what an increment before it gave).
class PlayerOperation {
public:
    static constexpr std::size_t maxChanges = 200;

    PlayerOperation() = default;
    // `label` names the operation in the log ("Shop: gift 102 x1").
    explicit PlayerOperation(std::string label) : label_(std::move(label)) {}

    PlayerOperation& increment(std::string currencyId, std::int64_t amount) {
        OperationChange change;
        change.kind = OperationChange::Kind::Increment;
        change.currencyId = std::move(currencyId);
        change.amount = amount;
        return add(std::move(change));
    }
    PlayerOperation& decrement(std::string currencyId, std::int64_t amount) {
        OperationChange change;
        change.kind = OperationChange::Kind::Decrement;
        change.currencyId = std::move(currencyId);
        change.amount = amount;
        return add(std::move(change));
    }
    // AlreadyExists when the player already has an item with that id.
    PlayerOperation& addItem(std::string definitionId, std::string playerItemId, TextMap instanceData) {
        OperationChange change;
        change.kind = OperationChange::Kind::AddItem;
        change.definitionId = std::move(definitionId);
        change.playerItemId = std::move(playerItemId);
        change.instanceData = std::move(instanceData);
        return add(std::move(change));
    }
    // NotFound when the player has no such item.
    PlayerOperation& updateItem(std::string playerItemId, TextMap instanceData,
                                std::optional<std::int64_t> version = std::nullopt) {
        OperationChange change;
        change.kind = OperationChange::Kind::UpdateItem;
        change.playerItemId = std::move(playerItemId);
        change.instanceData = std::move(instanceData);
        change.version = version;
        return add(std::move(change));
    }
    PlayerOperation& deleteItem(std::string playerItemId, std::optional<std::int64_t> version = std::nullopt) {
        OperationChange change;
        change.kind = OperationChange::Kind::DeleteItem;
        change.playerItemId = std::move(playerItemId);
        change.version = version;
        return add(std::move(change));
    }
    // The cloud store's limits hold for the operation's writes as for a save.
    PlayerOperation& writeCloud(std::string key, CloudValue value, std::optional<std::int64_t> version = std::nullopt) {
        OperationChange change;
        change.kind = OperationChange::Kind::CloudWrite;
        change.cloudKey = std::move(key);
        change.cloudValue = std::move(value);
        change.version = version;
        return add(std::move(change));
    }

    const std::vector<OperationChange>& changes() const { return changes_; }
    bool empty() const { return changes_.empty(); }
    const std::string& label() const { return label_; }

private:
    PlayerOperation& add(OperationChange change) {
        changes_.push_back(std::move(change));
        return *this;
    }

    std::string label_;
    std::vector<OperationChange> changes_;
};

// What an applied operation left, so callers update their copies without reading again.
struct OperationResult {
    std::vector<PlayerBalance> balances;  // each currency changed, its balance after the operation (by id)
    std::vector<InventoryItem> items;     // each item added or updated, as stored (with its version), in order
    std::vector<std::string> deletedItemIds;
    std::map<std::string, std::int64_t> cloudVersions;  // each cloud key written, its version now

    // The balance of a currency the operation changed; empty for one it did not.
    std::optional<std::int64_t> balanceOf(const std::string& currencyId) const {
        for (const auto& balance : balances) {
            if (balance.currencyId == currencyId) return balance.balance;
        }
        return std::nullopt;
    }
};

// The signed-in player's all-or-nothing operation. Completes on the main thread at the start
// of a frame, like every service call. Refused as a whole, with nothing changed: the error's
// code says why (InsufficientBalance, Conflict, NotFound, AlreadyExists, LimitExceeded,
// InvalidArgument, ...) and its `subject` names what refused it (the currency, the item id
// or the cloud key). On success the balance-updated notification is raised once for each
// currency changed, as for the single calls.
class PlayerOperations {
public:
    virtual ~PlayerOperations() = default;

    // An empty operation is InvalidArgument, as is one of more than maxChanges changes.
    virtual ServiceTask<OperationResult> apply(const PlayerOperation& operation) = 0;
};

}  // namespace Vellum::Platform
