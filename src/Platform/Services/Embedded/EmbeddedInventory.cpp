/*
 * Reads and changes the signed-in player's inventory items in the local database. Both page calls
 * share one fetch, which walks the items by rising sequence number and carries the last number on
 * in the page. Adding, updating and deleting follow one pattern: open a trace entry, make the
 * change on the worker in a transaction, then close the entry with success or failure.
 */
#include "Platform/Services/Embedded/EmbeddedInventory.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/EconomyTrace.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <nlohmann/json.hpp>


namespace Vellum::Platform::Embedded {

namespace {

constexpr int kMaxItemsPerFetch = 100;

}  // namespace

ServiceTask<InventoryPage> EmbeddedInventory::getItems(const GetInventoryOptions& options) {
    // The first page starts after 0, so sequence numbers have to be above 0 to be found. The last
    // argument is true because there is no earlier page that could have been the last.
    return fetch(options.definitionIds, options.itemsPerFetch, 0, false, true);
}

// Takes the filter and the cursor from the earlier page, so the caller cannot mix up the two; only
// the page size may differ between pages.
ServiceTask<InventoryPage> EmbeddedInventory::getNextPage(const InventoryPage& page, int itemsPerFetch) {
    return fetch(page.definitionIds, itemsPerFetch, page.nextCursor, true, page.hasNext);
}

ServiceTask<InventoryPage> EmbeddedInventory::fetch(std::vector<std::string> definitionIds, int itemsPerFetch,
                                                    std::int64_t after, bool continuing, bool pageHasNext) {
    return backend_.call<InventoryPage>(
        CallKind::GetInventory, continuing ? "Economy: get next inventory page" : "Economy: get inventory",
        Access::SignedIn, [=](WorkerContext& context) {
            if (itemsPerFetch < 1 || itemsPerFetch > kMaxItemsPerFetch) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                                     "items per fetch must be 1 to 100, not " + std::to_string(itemsPerFetch));
            }
            // Checked on the worker like the page size, so asking beyond the last page fails
            // through the task like other refusals.
            if (!pageHasNext) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the page has no next page");
            // The wanted definitions travel as one JSON array parameter.
            const std::string wanted = nlohmann::json(definitionIds).dump(-1, ' ', false,
                                                                          nlohmann::json::error_handler_t::replace);
            auto& db = context.db();
            auto query = db.cached(
                "SELECT seq, player_item_id, definition_id, instance_data, version FROM inventory"
                " WHERE player_id = ?1 AND seq > ?2"
                " AND (json_array_length(?3) = 0 OR definition_id IN (SELECT value FROM json_each(?3)))"
                " ORDER BY seq LIMIT ?4");
            // One row more than asked for is read, only to learn whether another page follows.
            query->bind(1, context.playerId()).bind(2, after).bind(3, wanted).bind(4, itemsPerFetch + 1);
            InventoryPage page;
            page.definitionIds = definitionIds;
            // A page without items keeps the cursor it started from.
            page.nextCursor = after;
            while (query->step()) {
                // With 2 per fetch and items 3, 5 and 8, the third row only sets hasNext. This
                // test must come before the cursor is read: nextCursor stays 5 and the next page
                // starts at 8, where a cursor of 8 would skip that item.
                if (static_cast<int>(page.items.size()) == itemsPerFetch) {
                    page.hasNext = true;
                    break;
                }
                InventoryItem item;
                page.nextCursor = query->columnInt(0);
                item.playerItemId = query->columnText(1);
                item.definitionId = query->columnText(2);
                item.instanceData = Changes::readInstanceData(query->columnText(3), item.playerItemId);
                item.version = query->columnInt(4);
                page.items.push_back(std::move(item));
            }
            return page;
        });
}

// The rules are copied as a shared pointer, so the worker can check the definition even if this
// object has gone by then.
ServiceTask<InventoryItem> EmbeddedInventory::addItem(const std::string& definitionId, const std::string& playerItemId,
                                                      const TextMap& instanceData) {
    const auto rules = rules_;
    const std::string label = "Economy: add inventory item " + playerItemId;
    // The operation is empty, so here the label alone tells the trace what was sent.
    const int traced = EconomyTrace::sent(backend_.state(), label, PlayerOperation{});
    return backend_.call<InventoryItem>(
        CallKind::AddInventoryItem, label, Access::SignedIn,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            InventoryItem item = Changes::addItem(db, context.playerId(), *rules, definitionId, playerItemId, instanceData);
            transaction.commit();
            return item;
        },
        [traced](const InventoryItem&) { EconomyTrace::answered(traced, true); },
        [traced](const ServiceError&) { EconomyTrace::answered(traced, false); });
}

// Needs no rules, unlike addItem: the item is found by the player and its own id. The returned
// item comes from inside the transaction that changed it.
ServiceTask<InventoryItem> EmbeddedInventory::updateInstanceData(const std::string& playerItemId,
                                                                 const TextMap& instanceData) {
    const std::string label = "Economy: update inventory item " + playerItemId;
    const int traced = EconomyTrace::sent(backend_.state(), label, PlayerOperation{});
    return backend_.call<InventoryItem>(
        CallKind::UpdateInventoryItem, label, Access::SignedIn,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            InventoryItem item = Changes::updateItem(db, context.playerId(), playerItemId, instanceData, std::nullopt);
            transaction.commit();
            return item;
        },
        [traced](const InventoryItem&) { EconomyTrace::answered(traced, true); },
        [traced](const ServiceError&) { EconomyTrace::answered(traced, false); });
}

ServiceTask<void> EmbeddedInventory::deleteItem(const std::string& playerItemId) {
    const std::string label = "Economy: delete inventory item " + playerItemId;
    const int traced = EconomyTrace::sent(backend_.state(), label, PlayerOperation{});
    return backend_.call<void>(
        CallKind::DeleteInventoryItem, label, Access::SignedIn,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            // The player id goes along with the item id, so the delete is made for the signed-in
            // player. A throw skips the commit and closes the trace entry as failed.
            Changes::deleteItem(db, context.playerId(), playerItemId, std::nullopt);
            transaction.commit();
            // The task carries no value, but the worker function still returns one to mark
            // success; the callback takes it as auto and ignores it.
            return true;
        },
        [traced](const auto&) { EconomyTrace::answered(traced, true); },
        [traced](const ServiceError&) { EconomyTrace::answered(traced, false); });
}

}  // namespace Vellum::Platform::Embedded
