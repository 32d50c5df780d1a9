#pragma once

#include "Server/Sql/ConnectionPool.hpp"
#include "Server/Store/Economy.hpp"
#include "Server/Store/OutageLog.hpp"

#include "Platform/Services/PlayerOperations.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace Vellum::Server {

using TextMap = std::map<std::string, std::string>;

// What one player may keep: past these a write is refused (409 LimitExceeded, subject "quota").
struct PlayerQuotas {
    std::size_t cloudKeys = 1000;
    std::size_t cloudBytes = 2 * 1024 * 1024;  // the values, as stored
    std::size_t items = 2000;
    std::size_t itemBytes = 4 * 1024 * 1024;  // the instance data, as stored
};

struct StoreSettings {
    std::int64_t accessTokenSeconds = 3600;
    std::int64_t refreshTokenSeconds = 30 * 24 * 3600;
    std::int64_t transferCodeSeconds = 24 * 3600;
    std::int64_t idempotencySeconds = 24 * 3600;
    std::int64_t maxBalance = std::numeric_limits<std::int64_t>::max();
    PlayerQuotas quotas;
    // Unix seconds; tests move it by hand.
    std::function<std::int64_t()> clock;
};

struct Session {
    std::string playerId;
    std::string accessToken;
    std::string refreshToken;
    std::int64_t expiresIn = 0;
};

struct IssuedTransferCode {
    std::string code;  // "ABCD-EFGH-JKLM"
    std::int64_t expiresAt = 0;
};

struct Balance {
    std::string currencyId;
    std::int64_t balance = 0;
};

struct BalancePage {
    std::vector<Balance> balances;
    bool hasNext = false;
    int nextIndex = 0;
};

struct Item {
    std::string playerItemId;
    std::string definitionId;
    TextMap instanceData;
    std::int64_t version = 0;
};

struct ItemPage {
    std::vector<Item> items;
    bool hasNext = false;
    std::int64_t nextCursor = 0;
};

struct CloudLoad {
    std::map<std::string, std::string> values;
    std::map<std::string, std::int64_t> versions;
};

using CloudValue = std::variant<std::string, TextMap>;

// What an all-or-nothing operation left (each currency changed, by id; the items added or
// updated, in order; the items deleted; each cloud key written and its version now).
struct OperationOutcome {
    std::vector<Balance> balances;
    std::vector<Item> items;
    std::vector<std::string> deletedItemIds;
    std::map<std::string, std::int64_t> cloudVersions;
};

// What a request was answered with, kept so that the same idempotency key gets it again.
struct StoredAnswer {
    int status = 200;
    std::string body;
};

struct Document {
    bool exists = false;
    std::string json = "{}";
};

// Every operation of the hosted services, written once over SqlConnection for both stores.
// Each public call is one transaction; a refusal throws Refusal and changes nothing.
// Calls that take a SqlConnection run inside a transaction the caller holds (idempotent()).
class Store {
public:
    Store(ConnectionPool& pool, Economy economy, StoreSettings settings);

    ConnectionPool& pool() { return pool_; }
    // Where the request threads say that the store is down (once a minute, not per request).
    OutageLog& outages() { return outages_; }
    const Economy& economy() const { return economy_; }
    std::int64_t now() const;

    // Sessions.
    Session signInAnonymously(const std::string& environment);
    Session refresh(const std::string& environment, const std::string& refreshToken);
    Session signInWithSocialToken(const std::string& environment, const std::string& socialToken);
    Session signInWithTransferCode(const std::string& environment, const std::string& code);
    // The player whose unexpired access token this is.
    std::optional<std::string> playerOfAccessToken(const std::string& accessToken);
    void signOut(const std::string& accessToken);
    IssuedTransferCode createTransferCode(const std::string& playerId);

    // Balances.
    BalancePage balances(const std::string& playerId, int startIndex, int limit);
    Balance changeBalance(SqlConnection& db, const std::string& playerId, const std::string& currencyId,
                          std::int64_t amount, bool increment);

    // Inventory.
    ItemPage items(const std::string& playerId, const std::vector<std::string>& definitionIds, std::int64_t cursor,
                   int limit);
    Item addItem(SqlConnection& db, const std::string& playerId, const std::string& definitionId,
                 const std::string& playerItemId, const TextMap& instanceData);
    Item updateItem(const std::string& playerId, const std::string& playerItemId, const TextMap& instanceData,
                    std::optional<std::int64_t> version);
    void deleteItem(const std::string& playerId, const std::string& playerItemId, std::optional<std::int64_t> version);

    // Cloud store.
    std::vector<std::string> cloudKeys(const std::string& playerId);
    CloudLoad cloudLoad(const std::string& playerId, const std::set<std::string>& keys);
    std::map<std::string, std::int64_t> cloudSave(const std::string& playerId,
                                                  const std::map<std::string, CloudValue>& values,
                                                  const std::map<std::string, std::int64_t>& versions);

    // Every change in the caller's transaction, in order; the first refusal throws (and the
    // caller's rollback undoes the rest).
    OperationOutcome applyOperation(SqlConnection& db, const std::string& playerId,
                                    const std::vector<Platform::OperationChange>& changes);

    // Refuses the caller's transaction when the player keeps more items or instance data than
    // the quota allows (run after the writes, with the player's row locked).
    void requireInventoryQuota(SqlConnection& db, const std::string& playerId);

    // Documents.
    Document document(const std::string& collection, const std::string& documentId);

    // Runs `work` once per (player, key): the first time in the same transaction as the
    // answer it gives is kept; again within a day, the kept answer without running it.
    // `requestHash` tells a repeated request from a different one reusing the key.
    StoredAnswer idempotent(const std::string& playerId, const std::string& key, const std::string& requestHash,
                            const std::function<StoredAnswer(SqlConnection&)>& work);

    // Forgets expired sessions, codes and kept answers.
    void purgeExpired();
    // Removes the players who signed in only anonymously and have not signed in (nor refreshed
    // a session) for `days` days, with everything they kept; answers how many.
    std::int64_t purgeInactive(std::int64_t days);

private:
    Item updateItemIn(SqlConnection& db, const std::string& playerId, const std::string& playerItemId,
                      const TextMap& instanceData, std::optional<std::int64_t> version);
    void deleteItemIn(SqlConnection& db, const std::string& playerId, const std::string& playerItemId,
                      std::optional<std::int64_t> version);
    struct CloudRow {
        std::string kind;  // "text" or "map"
        std::string stored;
    };
    static CloudRow cloudRow(const std::string& key, const CloudValue& value);
    static std::int64_t writeCloudRow(SqlConnection& db, const std::string& playerId, const std::string& key,
                                      const CloudRow& row, std::optional<std::int64_t> version);
    void requireCloudQuota(SqlConnection& db, const std::string& playerId);
    static void lockPlayer(SqlConnection& db, const std::string& playerId);

    Session startSession(SqlConnection& db, const std::string& playerId);
    std::string createPlayer(SqlConnection& db, const std::string& environment);

    ConnectionPool& pool_;
    Economy economy_;
    StoreSettings settings_;
    OutageLog outages_;
};

}  // namespace Vellum::Server
