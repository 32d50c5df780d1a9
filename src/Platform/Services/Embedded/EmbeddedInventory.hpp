#pragma once

#include "Platform/Services/Embedded/Changes.hpp"
#include "Platform/Services/EconomyInventory.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform::Embedded {

class Backend;

// Items are kept in the order they were added; a page ends at an item's sequence number,
// so paging stays stable while items are updated.
class EmbeddedInventory final : public EconomyInventory {
public:
    EmbeddedInventory(Backend& backend, std::shared_ptr<const EconomyRules> rules)
        : backend_(backend), rules_(std::move(rules)) {}

    ServiceTask<InventoryPage> getItems(const GetInventoryOptions& options) override;
    ServiceTask<InventoryPage> getNextPage(const InventoryPage& page, int itemsPerFetch) override;
    ServiceTask<InventoryItem> addItem(const std::string& definitionId, const std::string& playerItemId,
                                       const TextMap& instanceData) override;
    ServiceTask<InventoryItem> updateInstanceData(const std::string& playerItemId,
                                                  const TextMap& instanceData) override;
    ServiceTask<void> deleteItem(const std::string& playerItemId) override;

private:
    ServiceTask<InventoryPage> fetch(std::vector<std::string> definitionIds, int itemsPerFetch, std::int64_t after,
                                     bool continuing, bool pageHasNext);

    Backend& backend_;
    // Never changed: the worker reads it through its own reference.
    std::shared_ptr<const EconomyRules> rules_;
};

}  // namespace Vellum::Platform::Embedded
