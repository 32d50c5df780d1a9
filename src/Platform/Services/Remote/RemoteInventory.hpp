#pragma once

#include "Platform/Services/EconomyInventory.hpp"

namespace Vellum::Platform::Remote {

class RemoteBackend;

// The inventory on the server. Adds carry an idempotency key; updates and deletes carry the
// item's version last seen here, so another device's change is refused (Conflict), never
// silently overwritten.
class RemoteInventory final : public EconomyInventory {
public:
    explicit RemoteInventory(RemoteBackend& backend) : backend_(backend) {}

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

    RemoteBackend& backend_;
};

}  // namespace Vellum::Platform::Remote
