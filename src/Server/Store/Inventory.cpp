/*
 * Pages through a player's inventory and adds, changes and deletes items. addItem, updateItemIn
 * and deleteItemIn work on the caller's connection, so several can share one transaction;
 * updateItem and deleteItem open one of their own around them. Each write is a single statement
 * with RETURNING, and an empty result means its condition failed, which is turned into a Refusal.
 * The quota is counted after a write: updateItem does so itself, while addItem and updateItemIn do
 * not.
 */
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Server {

namespace {

using Platform::Embedded::textMapFromJson;
using Platform::Embedded::textMapToJson;

constexpr int kMaxItemsPerFetch = 100;
constexpr std::size_t kMaxItemIdLength = 64;
constexpr std::size_t kMaxInstanceDataBytes = 16 * 1024;
constexpr std::size_t kMaxQueriedDefinitions = 100;

void requireItemId(const std::string& id) {
    // The length is tested before the characters, so an overlong id is refused without scanning
    // it.
    const bool valid = !id.empty() && id.size() <= kMaxItemIdLength && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
    if (!valid) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "a player item id is 1 to 64 letters, digits, '-' or '_'", id);
    }
}

std::string instanceJson(const TextMap& data, const std::string& itemId) {
    std::string json = textMapToJson(data);
    // The limit applies to the encoded JSON, so names, quotes and escapes count as well as the
    // values.
    if (json.size() > kMaxInstanceDataBytes) {
        throw Refusal(ServiceErrorCode::LimitExceeded, "the instance data is larger than 16 KiB", itemId);
    }
    return json;
}

TextMap readInstanceData(const std::string& json, const std::string& itemId) {
    auto data = textMapFromJson(json);
    // Internal rather than InvalidArgument: the text comes from the database, so the caller's
    // input is not to blame.
    if (!data) throw Refusal(ServiceErrorCode::Internal, "the stored instance data of item " + itemId + " is damaged");
    return std::move(*data);
}

// Nothing found under that id: the item does not exist, or it does at another version.
[[noreturn]] void refuseMissingOrStale(SqlConnection& db, const std::string& playerId, const std::string& itemId) {
    // Asked after a guarded write matched nothing, to choose the answer. No row means NotFound; a
    // row means the version condition failed, and its version goes into the message.
    const auto found = db.exec("SELECT version FROM inventory WHERE player_id = $1 AND player_item_id = $2",
                               {playerId, itemId});
    if (found.empty()) throw Refusal(ServiceErrorCode::NotFound, "the player has no item with the id " + itemId, itemId);
    throw Refusal(ServiceErrorCode::Conflict,
                  "item " + itemId + " was changed elsewhere; its current version is " + found[0].text(0), itemId);
}

// Without a version the parameter is bound as NULL, which makes the "IS NULL OR version = ..."
// test in the update and the delete true for any stored version.
SqlValue optionalVersion(std::optional<std::int64_t> version) {
    if (version) return *version;
    return nullptr;
}

}  // namespace

ItemPage Store::items(const std::string& playerId, const std::vector<std::string>& definitionIds, std::int64_t cursor,
                      int limit) {
    if (limit < 1 || limit > kMaxItemsPerFetch) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "items per fetch must be 1 to 100, not " + std::to_string(limit));
    }
    if (cursor < 0) throw Refusal(ServiceErrorCode::InvalidArgument, "the cursor is not one a page gave");
    if (definitionIds.size() > kMaxQueriedDefinitions) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "at most 100 definitions are queried at once");
    }
    // The SQL's shape depends only on how many definitions are asked for; the ids are bound.
    std::string sql =
        "SELECT seq, player_item_id, definition_id, instance_data, version FROM inventory"
        " WHERE player_id = $1 AND seq > $2";
    // One row more than the limit is asked for, which shows whether another page follows without a
    // count. A limit of 20 fetches up to 21 rows; a 21st sets hasNext and is not returned.
    SqlParams params{playerId, cursor, static_cast<std::int64_t>(limit + 1)};
    if (!definitionIds.empty()) {
        sql += " AND definition_id IN (";
        for (std::size_t i = 0; i < definitionIds.size(); ++i) {
            // $1 to $3 are the player, the cursor and the row limit, so the definition at index 0
            // takes $4. The ids must be appended in this same order.
            sql += (i == 0 ? "$" : ", $") + std::to_string(i + 4);
            params.emplace_back(definitionIds[i]);
        }
        sql += ")";
    }
    // The cursor depends on this order: without it, rows could be skipped or repeated between
    // pages.
    sql += " ORDER BY seq LIMIT $3";
    const auto rows = pool_.single(sql, params);
    ItemPage page;
    // A page without rows hands back the cursor it was given, so a caller who asks again does not
    // start over.
    page.nextCursor = cursor;
    for (const auto& row : rows) {
        if (static_cast<int>(page.items.size()) == limit) {
            page.hasNext = true;
            break;
        }
        // Set for returned rows alone, never for the extra one. With a limit of 2 and seqs 5, 8
        // and 9, the page ends at 8, and the next one, reading seq > 8, begins with 9.
        page.nextCursor = row.integer(0);
        page.items.push_back(Item{row.text(1), row.text(2), readInstanceData(row.text(3), row.text(1)), row.integer(4)});
    }
    return page;
}

Item Store::addItem(SqlConnection& db, const std::string& playerId, const std::string& definitionId,
                    const std::string& playerItemId, const TextMap& instanceData) {
    if (!economy_.knowsDefinition(definitionId)) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "unknown inventory definition \"" + definitionId + "\"",
                      playerItemId);
    }
    requireItemId(playerItemId);
    const std::string json = instanceJson(instanceData, playerItemId);
    const auto made = db.exec(
        "INSERT INTO inventory (player_id, player_item_id, definition_id, instance_data, version)"
        " VALUES ($1, $2, $3, $4, 1) ON CONFLICT (player_id, player_item_id) DO NOTHING RETURNING version",
        {playerId, playerItemId, definitionId, json});
    // DO NOTHING returns no row when the id is taken, and the existing item stays as it was. A
    // unique violation instead would abort the caller's whole transaction on PostgreSQL.
    if (made.empty()) {
        throw Refusal(ServiceErrorCode::AlreadyExists, "the player already has an item with the id " + playerItemId,
                      playerItemId);
    }
    return Item{playerItemId, definitionId, instanceData, 1};
}

Item Store::updateItem(const std::string& playerId, const std::string& playerItemId, const TextMap& instanceData,
                       std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    instanceJson(instanceData, playerItemId);  // refused before a transaction is begun
    return pool_.transaction([&](SqlConnection& db) {
        Item item = updateItemIn(db, playerId, playerItemId, instanceData, version);
        // Needed on updates too, because new instance data can be larger than the old. It follows
        // the write so that the new size is counted.
        requireInventoryQuota(db, playerId);
        return item;
    });
}

// Replaces the instance data as a whole, without merging, and raises the version by one. With
// version 3, a stored 3 becomes 4; any other stored version is a conflict.
Item Store::updateItemIn(SqlConnection& db, const std::string& playerId, const std::string& playerItemId,
                         const TextMap& instanceData, std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    const std::string json = instanceJson(instanceData, playerItemId);
    const auto changed = db.exec(
        "UPDATE inventory SET instance_data = $3, version = version + 1"
        " WHERE player_id = $1 AND player_item_id = $2 AND (CAST($4 AS BIGINT) IS NULL OR version = CAST($4 AS BIGINT))"
        " RETURNING definition_id, version",
        {playerId, playerItemId, json, optionalVersion(version)});
    // refuseMissingOrStale does not return, so changed[0] exists below.
    if (changed.empty()) refuseMissingOrStale(db, playerId, playerItemId);
    return Item{playerItemId, changed[0].text(0), instanceData, changed[0].integer(1)};
}

void Store::deleteItem(const std::string& playerId, const std::string& playerItemId, std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    // No quota check here: a delete can only lower the totals.
    pool_.transaction([&](SqlConnection& db) { deleteItemIn(db, playerId, playerItemId, version); });
}

void Store::deleteItemIn(SqlConnection& db, const std::string& playerId, const std::string& playerItemId,
                         std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    const auto gone = db.exec(
        "DELETE FROM inventory WHERE player_id = $1 AND player_item_id = $2"
        " AND (CAST($3 AS BIGINT) IS NULL OR version = CAST($3 AS BIGINT)) RETURNING version",
        {playerId, playerItemId, optionalVersion(version)});
    if (gone.empty()) refuseMissingOrStale(db, playerId, playerItemId);
}

void Store::requireInventoryQuota(SqlConnection& db, const std::string& playerId) {
    // Two writes of one player at once: the second counts after the first has committed.
    lockPlayer(db, playerId);
    const auto& quotas = settings_.quotas;
    // Runs in the caller's transaction and so sees its uncommitted writes. A player without items
    // gives a NULL sum, which coalesce turns into 0.
    const auto kept = db.exec(
        "SELECT count(*), coalesce(sum(length(player_item_id) + length(instance_data)), 0) FROM inventory WHERE player_id = $1",
        {playerId});
    if (kept.empty()) return;
    // The new item is already counted, so the test is "greater than": with a quota of 500, the
    // 500th item passes and the 501st is refused.
    if (static_cast<std::size_t>(kept[0].integer(0)) > quotas.items) {
        throw Refusal(ServiceErrorCode::LimitExceeded, "a player keeps at most " + std::to_string(quotas.items) + " items",
                      "quota");
    }
    if (static_cast<std::size_t>(kept[0].integer(1)) > quotas.itemBytes) {
        throw Refusal(ServiceErrorCode::LimitExceeded,
                      "a player keeps at most " + std::to_string(quotas.itemBytes / 1024) + " KiB of item data", "quota");
    }
}

}  // namespace Vellum::Server
