/*
 * Lists, adds, updates and deletes the signed-in player's inventory items. Both listing methods go
 * through fetch, which pages by sequence number: a page carries its filter and its cursor, so no
 * paging state is kept here. The writing methods check their arguments, open a transaction, run
 * one statement, learn from it whether a row was hit, and commit only then. Definition ids are
 * checked against the known list when an item is added; in a listing an unknown one just matches
 * nothing.
 */
#include "Platform/Services/Embedded/EmbeddedInventory.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Embedded {

namespace {

// The limit on items returned; fetch asks SQLite for one row more.
constexpr int kMaxItemsPerFetch = 100;
constexpr std::size_t kMaxItemIdLength = 64;
// Measured on the encoded JSON, not on the sum of keys and values.
constexpr std::size_t kMaxInstanceDataBytes = 16 * 1024;

// The comparison is exact, including upper and lower case.
void requireDefinition(const std::vector<std::string>& known, const std::string& id) {
    if (std::find(known.begin(), known.end(), id) == known.end()) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "unknown inventory definition \"" + id + "\"");
    }
}

// "sword_01" passes; "", "sword 01" and an id of 65 bytes throw.
void requireItemId(const std::string& id) {
    const bool valid = !id.empty() && id.size() <= kMaxItemIdLength &&
                       std::all_of(id.begin(), id.end(), [](unsigned char c) {
                           return std::isalnum(c) != 0 || c == '-' || c == '_';
                       });
    if (!valid) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             "a player item id is 1 to 64 letters, digits, '-' or '_'");
    }
}

// The size can be checked only after encoding, since quotes, punctuation and escapes add to the
// text that is stored.
std::string instanceJson(const TextMap& data) {
    std::string json = textMapToJson(data);
    if (json.size() > kMaxInstanceDataBytes) {
        throw ServiceFailure(ServiceErrorCode::LimitExceeded, "the instance data is larger than 16 KiB");
    }
    return json;
}

// Text that does not parse is an Internal failure, because it comes from the table and not from
// the caller. One such item fails the whole page it is on.
TextMap readInstanceData(const std::string& json, const std::string& itemId) {
    auto data = textMapFromJson(json);
    if (!data) {
        throw ServiceFailure(ServiceErrorCode::Internal, "the stored instance data of item " + itemId + " is damaged");
    }
    return std::move(*data);
}

}  // namespace

// Starts after sequence number 0. The last argument is true because a first page has no earlier
// page that could rule it out.
ServiceTask<InventoryPage> EmbeddedInventory::getItems(const GetInventoryOptions& options) {
    return fetch(options.definitionIds, options.itemsPerFetch, 0, false, true);
}

// Filter and cursor come from the given page, while the page size may differ from the earlier one.
// A page without a next one is refused inside fetch.
ServiceTask<InventoryPage> EmbeddedInventory::getNextPage(const InventoryPage& page, int itemsPerFetch) {
    return fetch(page.definitionIds, itemsPerFetch, page.nextCursor, true, page.hasNext);
}

// Reads one row beyond the page to learn whether more follow. With 2 items per fetch and rows 3, 5
// and 9, the limit is 3: rows 3 and 5 are returned, row 9 only sets hasNext, and the cursor stays
// at 5. The next page asks for rows above 5 and gets 9, with no further page.
ServiceTask<InventoryPage> EmbeddedInventory::fetch(std::vector<std::string> definitionIds, int itemsPerFetch,
                                                    std::int64_t after, bool continuing, bool pageHasNext) {
    return backend_.call<InventoryPage>(
        CallKind::GetInventory, continuing ? "Economy: get next inventory page" : "Economy: get inventory",
        Access::SignedIn, [=](WorkerContext& context) {
            // Must come before the query: SQLite takes a negative LIMIT as no limit, and the upper
            // bound keeps the + 1 below from overflowing.
            if (itemsPerFetch < 1 || itemsPerFetch > kMaxItemsPerFetch) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                                     "items per fetch must be 1 to 100, not " + std::to_string(itemsPerFetch));
            }
            if (!pageHasNext) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the page has no next page");
            // The wanted definitions travel as one JSON array parameter.
            const std::string wanted = nlohmann::json(definitionIds).dump(-1, ' ', false,
                                                                          nlohmann::json::error_handler_t::replace);
            auto& db = context.db();
            // Passing the filter as one JSON parameter keeps the SQL text the same for any number
            // of ids, so one cached statement serves them all. An empty array has length 0 and
            // switches the filter off.
            auto query = db.cached(
                "SELECT seq, player_item_id, definition_id, instance_data FROM inventory"
                " WHERE player_id = ?1 AND seq > ?2"
                " AND (json_array_length(?3) = 0 OR definition_id IN (SELECT value FROM json_each(?3)))"
                " ORDER BY seq LIMIT ?4");
            query->bind(1, context.playerId()).bind(2, after).bind(3, wanted).bind(4, itemsPerFetch + 1);
            InventoryPage page;
            page.definitionIds = definitionIds;
            // Kept when no row matches, so an empty page does not send the cursor back to the
            // start.
            page.nextCursor = after;
            while (query->step()) {
                // The extra row is neither added nor used to move the cursor, so the next page
                // begins with it.
                if (static_cast<int>(page.items.size()) == itemsPerFetch) {
                    page.hasNext = true;
                    break;
                }
                InventoryItem item;
                page.nextCursor = query->columnInt(0);
                item.playerItemId = query->columnText(1);
                item.definitionId = query->columnText(2);
                item.instanceData = readInstanceData(query->columnText(3), item.playerItemId);
                page.items.push_back(std::move(item));
            }
            return page;
        });
}

ServiceTask<InventoryItem> EmbeddedInventory::addItem(const std::string& definitionId, const std::string& playerItemId,
                                                      const TextMap& instanceData) {
    // Copies the shared pointer, so the worker reads the list without touching this object.
    const auto known = definitionIds_;
    return backend_.call<InventoryItem>(
        CallKind::AddInventoryItem, "Economy: add inventory item " + playerItemId, Access::SignedIn,
        [=](WorkerContext& context) {
            requireDefinition(*known, definitionId);
            requireItemId(playerItemId);
            const std::string json = instanceJson(instanceData);
            auto& db = context.db();
            Transaction transaction(db);
            // A duplicate id inserts nothing instead of raising a constraint error, which lets the
            // code below report it as AlreadyExists. Ids are unique per player, so two players may
            // use the same one.
            auto insert = db.cached(
                "INSERT INTO inventory (player_id, player_item_id, definition_id, instance_data)"
                " VALUES (?1, ?2, ?3, ?4) ON CONFLICT (player_id, player_item_id) DO NOTHING");
            insert->bind(1, context.playerId()).bind(2, playerItemId).bind(3, definitionId).bind(4, json).run();
            // The count belongs to the latest statement that changed rows, so no other write may
            // come between the insert and this check.
            if (db.changes() == 0) {
                throw ServiceFailure(ServiceErrorCode::AlreadyExists,
                                     "the player already has an item with the id " + playerItemId);
            }
            transaction.commit();
            return InventoryItem{playerItemId, definitionId, instanceData};
        });
}

ServiceTask<InventoryItem> EmbeddedInventory::updateInstanceData(const std::string& playerItemId,
                                                                 const TextMap& instanceData) {
    return backend_.call<InventoryItem>(
        CallKind::UpdateInventoryItem, "Economy: update inventory item " + playerItemId, Access::SignedIn,
        [=](WorkerContext& context) {
            requireItemId(playerItemId);
            const std::string json = instanceJson(instanceData);
            auto& db = context.db();
            Transaction transaction(db);
            // RETURNING hands back the definition id of the updated row, which saves a second
            // query; no row at all means that the player has no such item.
            auto update = db.cached(
                "UPDATE inventory SET instance_data = ?3 WHERE player_id = ?1 AND player_item_id = ?2"
                " RETURNING definition_id");
            update->bind(1, context.playerId()).bind(2, playerItemId).bind(3, json);
            if (!update->step()) {
                throw ServiceFailure(ServiceErrorCode::NotFound, "the player has no item with the id " + playerItemId);
            }
            // The definition id is read while the statement still stands on its row, before it is
            // run to its end.
            InventoryItem item{playerItemId, update->columnText(0), instanceData};
            // SQLite refuses to commit while a writing statement is pending, so this one is
            // finished first.
            update->run();
            transaction.commit();
            return item;
        });
}

ServiceTask<void> EmbeddedInventory::deleteItem(const std::string& playerItemId) {
    return backend_.call<void>(
        CallKind::DeleteInventoryItem, "Economy: delete inventory item " + playerItemId, Access::SignedIn,
        [=](WorkerContext& context) {
            requireItemId(playerItemId);
            auto& db = context.db();
            Transaction transaction(db);
            db.cached("DELETE FROM inventory WHERE player_id = ?1 AND player_item_id = ?2")
                ->bind(1, context.playerId())
                .bind(2, playerItemId)
                .run();
            // Deleting is not idempotent: a second call with the same id finds no row and fails
            // with NotFound.
            if (db.changes() == 0) {
                throw ServiceFailure(ServiceErrorCode::NotFound, "the player has no item with the id " + playerItemId);
            }
            transaction.commit();
            return true;
        });
}

}  // namespace Vellum::Platform::Embedded
