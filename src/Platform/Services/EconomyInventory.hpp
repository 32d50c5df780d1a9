#pragma once

#include "Platform/Services/ServiceTask.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vellum::Platform {

using TextMap = std::map<std::string, std::string>;

struct InventoryItem {
    std::string playerItemId;  // unique per player
    std::string definitionId;
    TextMap instanceData;
    // 1 when added, one more on every change; 0 where a backend did not say.
    std::int64_t version = 0;
};

struct GetInventoryOptions {
    std::vector<std::string> definitionIds;  // empty: every definition
    int itemsPerFetch = 20;                  // 1 to 100
};

// One page of items, in the order the items were added (stable between calls).
struct InventoryPage {
    std::vector<InventoryItem> items;
    bool hasNext = false;
    // Where the next page starts; pass the page to getNextPage.
    std::vector<std::string> definitionIds;
    std::int64_t nextCursor = 0;
};

// The signed-in player's inventory.
class EconomyInventory {
public:
    virtual ~EconomyInventory() = default;

    virtual ServiceTask<InventoryPage> getItems(const GetInventoryOptions& options) = 0;
    virtual ServiceTask<InventoryPage> getNextPage(const InventoryPage& page, int itemsPerFetch) = 0;

    // Fails with AlreadyExists when the player already has an item with that id.
    virtual ServiceTask<InventoryItem> addItem(const std::string& definitionId,
                                               const std::string& playerItemId,
                                               const TextMap& instanceData) = 0;
    // Replaces the instance data as a whole; NotFound when the player has no such item.
    virtual ServiceTask<InventoryItem> updateInstanceData(const std::string& playerItemId,
                                                          const TextMap& instanceData) = 0;
    virtual ServiceTask<void> deleteItem(const std::string& playerItemId) = 0;
};

}  // namespace Vellum::Platform
