/*
 * Changes one player's balances, inventory items and cloud values in SQLite, one row per call.
 * Arguments are checked before any write. Item and cloud writes carry their existence or version
 * condition in the SQL itself, and a write that touches no row is turned into a ServiceFailure,
 * whereas a balance is read, checked and then written. Nothing here begins, commits or rolls back,
 * so the caller's write transaction must span each call. For cloud data the order is cloudRow,
 * then writeCloud with its result, then requireCloudKeyCount once the writes are done.
 */
#include "Platform/Services/Embedded/Changes.hpp"

#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"
#include "Platform/Services/ServiceCalls.hpp"

#include <algorithm>
#include <cctype>
#include <limits>

namespace Vellum::Platform::Embedded::Changes {

namespace {

constexpr std::size_t kMaxItemIdLength = 64;
// Measured on the JSON text, so quotes, separators and escapes count towards it too.
constexpr std::size_t kMaxInstanceDataBytes = 16 * 1024;

// Lengths are in bytes. The lambda takes unsigned char because isalnum is undefined for negative
// values, which a plain char can hold for bytes above 127.
bool plainName(const std::string& text, std::size_t longest) {
    return !text.empty() && text.size() <= longest && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

// The id is used only to name the item in the failure. Exactly 16384 bytes still pass; 16385 are
// refused.
std::string instanceJson(const TextMap& data, const std::string& itemId) {
    std::string json = textMapToJson(data);
    if (json.size() > kMaxInstanceDataBytes) {
        throw ServiceFailure(ServiceErrorCode::LimitExceeded, "the instance data is larger than 16 KiB", itemId);
    }
    return json;
}

// A currency the player never held has no row and reads as 0, so the first increment needs no
// separate setup.
std::int64_t readBalance(SqliteConnection& db, const std::string& playerId, const std::string& currencyId) {
    auto query = db.cached("SELECT balance FROM balances WHERE player_id = ?1 AND currency_id = ?2");
    query->bind(1, playerId).bind(2, currencyId);
    return query->step() ? query->columnInt(0) : 0;
}

// Nothing matched: the item does not exist, or it does at another version.
[[noreturn]] void refuseMissingOrStale(SqliteConnection& db, const std::string& playerId, const std::string& itemId) {
    // A write with no expected version matches any version, so after one of those only NotFound
    // can result. Reading inside the caller's transaction makes the version in the message the one
    // that defeated the write.
    auto query = db.cached("SELECT version FROM inventory WHERE player_id = ?1 AND player_item_id = ?2");
    query->bind(1, playerId).bind(2, itemId);
    if (!query->step()) {
        throw ServiceFailure(ServiceErrorCode::NotFound, "the player has no item with the id " + itemId, itemId);
    }
    throw ServiceFailure(ServiceErrorCode::Conflict,
                         "item " + itemId + " was changed elsewhere; its current version is " +
                             std::to_string(query->columnInt(0)),
                         itemId);
}

// An empty version is bound as NULL, which the "IS NULL OR version =" test in the statements takes
// as "match any version".
void bindVersion(Statement& statement, int index, std::optional<std::int64_t> version) {
    if (version) {
        statement.bind(index, *version);
    } else {
        statement.bindNull(index);
    }
}

}  // namespace

void requireItemId(const std::string& id) {
    if (!plainName(id, kMaxItemIdLength)) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "a player item id is 1 to 64 letters, digits, '-' or '_'",
                             id);
    }
}

void requireCloudKey(const std::string& key) {
    if (!plainName(key, CloudSaveLimits::maxKeyLength)) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "a cloud key is 1 to 255 letters, digits, '-' or '_'",
                             key);
    }
}

// Bad JSON here comes from the database and not from the caller, hence Internal and not
// InvalidArgument.
TextMap readInstanceData(const std::string& json, const std::string& itemId) {
    auto data = textMapFromJson(json);
    if (!data) {
        throw ServiceFailure(ServiceErrorCode::Internal, "the stored instance data of item " + itemId + " is damaged");
    }
    // Dereferencing the optional gives an lvalue, so without the move the whole map would be
    // copied.
    return std::move(*data);
}

std::int64_t changeBalance(SqliteConnection& db, const std::string& playerId, const EconomyRules& rules,
                           const std::string& currencyId, std::int64_t amount, bool increment) {
    // Binary search holds only while currencyIds stays sorted; an unsorted list would make known
    // currencies look unknown.
    if (!std::binary_search(rules.currencyIds.begin(), rules.currencyIds.end(), currencyId)) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "unknown currency \"" + currencyId + "\"", currencyId);
    }
    if (amount <= 0 || amount > std::numeric_limits<std::int32_t>::max()) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             "the amount must be positive and fit a 32-bit signed integer", currencyId);
    }
    // The new balance is computed here and written back as an absolute value, so the caller's
    // write transaction must cover both the read and the write, or a change made between them
    // would be lost.
    const std::int64_t current = readBalance(db, playerId, currencyId);
    std::int64_t next = 0;
    if (increment) {
        // Subtracting from the ceiling avoids forming a sum that could overflow. With a ceiling of
        // 1000 and a balance of 900, adding 200 is refused since 900 > 800, while adding 100
        // passes and lands exactly on the ceiling.
        if (current > rules.maxBalance - amount) {
            throw ServiceFailure(ServiceErrorCode::LimitExceeded,
                                 "the balance would exceed its ceiling of " + std::to_string(rules.maxBalance),
                                 currencyId);
        }
        next = current + amount;
    } else {
        // Spending the whole balance is allowed: 200 minus 200 stores 0, and the row stays.
        if (current < amount) {
            throw ServiceFailure(ServiceErrorCode::InsufficientBalance,
                                 "the balance of " + currencyId + " (" + std::to_string(current) + ") is too low for " +
                                     std::to_string(amount),
                                 currencyId);
        }
        next = current - amount;
    }
    // The first change of a currency inserts its row; later ones overwrite the balance with the
    // value computed above.
    db.cached(
          "INSERT INTO balances (player_id, currency_id, balance) VALUES (?1, ?2, ?3)"
          " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = excluded.balance")
        ->bind(1, playerId)
        .bind(2, currencyId)
        .bind(3, next)
        .run();
    return next;
}

InventoryItem addItem(SqliteConnection& db, const std::string& playerId, const EconomyRules& rules,
                      const std::string& definitionId, const std::string& playerItemId, const TextMap& instanceData) {
    const auto& known = rules.definitionIds;
    // A linear search, since definitionIds, unlike currencyIds, is not promised to be sorted.
    if (std::find(known.begin(), known.end(), definitionId) == known.end()) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "unknown inventory definition \"" + definitionId + "\"",
                             playerItemId);
    }
    requireItemId(playerItemId);
    const std::string json = instanceJson(instanceData, playerItemId);
    db.cached(
          "INSERT INTO inventory (player_id, player_item_id, definition_id, instance_data, version)"
          " VALUES (?1, ?2, ?3, ?4, 1) ON CONFLICT (player_id, player_item_id) DO NOTHING")
        ->bind(1, playerId)
        .bind(2, playerItemId)
        .bind(3, definitionId)
        .bind(4, json)
        .run();
    // DO NOTHING turns a duplicate id into zero changed rows and no SQL error, so this count is
    // what tells a duplicate from a fresh insert. The existing item keeps its data and version.
    if (db.changes() == 0) {
        throw ServiceFailure(ServiceErrorCode::AlreadyExists, "the player already has an item with the id " + playerItemId,
                             playerItemId);
    }
    // The 1 repeats the version literal in the INSERT; the two must stay equal.
    return InventoryItem{playerItemId, definitionId, instanceData, 1};
}

// Checks the version and raises it in one statement. With version 3 stored, passing 3 or nothing
// writes the data and returns 4; passing 2 matches no row and ends in Conflict naming version 3.
InventoryItem updateItem(SqliteConnection& db, const std::string& playerId, const std::string& playerItemId,
                         const TextMap& instanceData, std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    const std::string json = instanceJson(instanceData, playerItemId);
    // The definition id and version are placeholders until the RETURNING row fills them in.
    InventoryItem item{playerItemId, {}, instanceData, 0};
    {
        auto update = db.cached(
            "UPDATE inventory SET instance_data = ?3, version = version + 1"
            " WHERE player_id = ?1 AND player_item_id = ?2 AND (?4 IS NULL OR version = ?4)"
            " RETURNING definition_id, version");
        update->bind(1, playerId).bind(2, playerItemId).bind(3, json);
        bindVersion(*update, 4, version);
        if (!update->step()) {
            // Ends the unfinished UPDATE before the next query runs on the same connection; the
            // call after it always throws.
            update->reset();
            refuseMissingOrStale(db, playerId, playerItemId);
        }
        // Columns belong to the current row, so they are copied out before the statement is run to
        // its end.
        item.definitionId = update->columnText(0);
        item.version = update->columnInt(1);
        update->run();
    }
    return item;
}

void deleteItem(SqliteConnection& db, const std::string& playerId, const std::string& playerItemId,
                std::optional<std::int64_t> version) {
    requireItemId(playerItemId);
    {
        auto remove = db.cached(
            "DELETE FROM inventory WHERE player_id = ?1 AND player_item_id = ?2 AND (?3 IS NULL OR version = ?3)");
        remove->bind(1, playerId).bind(2, playerItemId);
        bindVersion(*remove, 3, version);
        remove->run();
    }
    // Without RETURNING, the changed-row count is the only sign of a miss. It must be read before
    // another write on this connection replaces it.
    if (db.changes() == 0) refuseMissingOrStale(db, playerId, playerItemId);
}

CloudRow cloudRow(const std::string& key, const CloudValue& value) {
    requireCloudKey(key);
    CloudRow row{"text", {}};
    if (const auto* map = std::get_if<std::map<std::string, std::string>>(&value)) {
        row.kind = "map";
        row.stored = textMapToJson(*map);
    } else {
        row.stored = std::get<std::string>(value);
    }
    // Checked after conversion, so a map is measured as its JSON text: many short entries can pass
    // the limit through their quotes and commas.
    if (row.stored.size() > CloudSaveLimits::maxValueBytes) {
        throw ServiceFailure(ServiceErrorCode::LimitExceeded, "the value of \"" + key + "\" is larger than 64 KiB", key);
    }
    // Refused as the hosted server refuses it (its database keeps no U+0000 in a text).
    if (row.stored.find('\0') != std::string::npos) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "the value of \"" + key + "\" holds U+0000", key);
    }
    return row;
}

// Picks one of three statements by the expected version. Empty writes regardless: a new key gets
// 1, a key at 4 goes to 5. Zero only inserts. A positive version only updates a row still at it,
// so 4 becomes 5, and a key that does not exist is a Conflict as well, not NotFound.
std::int64_t writeCloud(SqliteConnection& db, const std::string& playerId, const std::string& key, const CloudRow& row,
                        std::optional<std::int64_t> version) {
    if (version && *version < 0) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument, "a version is 0 or more", key);
    }
    const char* sql =
        !version ? "INSERT INTO cloud_data (player_id, key, value_kind, value, version) VALUES (?1, ?2, ?3, ?4, 1)"
                   " ON CONFLICT (player_id, key) DO UPDATE SET value_kind = excluded.value_kind,"
                   " value = excluded.value, version = cloud_data.version + 1 RETURNING version"
        : *version == 0
            // Version 0: the key must not exist yet.
            ? "INSERT INTO cloud_data (player_id, key, value_kind, value, version) VALUES (?1, ?2, ?3, ?4, 1)"
              " ON CONFLICT (player_id, key) DO NOTHING RETURNING version"
            : "UPDATE cloud_data SET value_kind = ?3, value = ?4, version = version + 1"
              " WHERE player_id = ?1 AND key = ?2 AND version = ?5 RETURNING version";
    auto write = db.cached(sql);
    write->bind(1, playerId).bind(2, key).bind(3, row.kind).bind(4, row.stored);
    // Only the UPDATE has a fifth parameter; the two INSERT forms stop at ?4.
    if (version && *version > 0) write->bind(5, *version);
    // Each form returns a row only when it wrote one, so no row means the expected version did not
    // hold. The unconditional form always writes.
    if (!write->step()) {
        throw ServiceFailure(ServiceErrorCode::Conflict, "\"" + key + "\" was changed elsewhere; load it again", key);
    }
    const std::int64_t now = write->columnInt(0);
    write->run();
    return now;
}

void requireCloudKeyCount(SqliteConnection& db, const std::string& playerId) {
    auto count = db.cached("SELECT count(*) FROM cloud_data WHERE player_id = ?1");
    count->bind(1, playerId);
    // Counts the rows as they stand after the writes, so overwriting existing keys costs nothing.
    // A total of 1000 passes and 1001 throws, which leaves the caller to roll back the writes
    // already made.
    if (count->step() && static_cast<std::size_t>(count->columnInt(0)) > CloudSaveLimits::maxKeysPerPlayer) {
        throw ServiceFailure(ServiceErrorCode::LimitExceeded, "a player keeps at most 1000 keys");
    }
}

}  // namespace Vellum::Platform::Embedded::Changes
