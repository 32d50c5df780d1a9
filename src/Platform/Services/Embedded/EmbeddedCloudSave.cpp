/*
 * Keeps the signed-in player's key-value data in the cloud_data table. Each call runs on the
 * worker, checks its whole input first and only then touches the database, so a bad key or value
 * is refused before any row is read or written. Loads and saves of several keys use one
 * transaction each.
 */
#include "Platform/Services/Embedded/EmbeddedCloudSave.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Changes.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

namespace Vellum::Platform::Embedded {

ServiceTask<std::vector<std::string>> EmbeddedCloudSave::listKeys() {
    return backend_.call<std::vector<std::string>>(
        CallKind::CloudListKeys, "Cloud save: list keys", Access::SignedIn, [](WorkerContext& context) {
            // A single statement already sees one consistent state, so no explicit transaction is
            // needed. A player without data gets an empty list.
            auto query = context.db().cached("SELECT key FROM cloud_data WHERE player_id = ?1 ORDER BY key");
            query->bind(1, context.playerId());
            std::vector<std::string> keys;
            while (query->step()) keys.push_back(query->columnText(0));
            return keys;
        });
}

ServiceTask<std::map<std::string, std::string>> EmbeddedCloudSave::load(const std::set<std::string>& keys) {
    return backend_.call<std::map<std::string, std::string>>(
        CallKind::CloudLoad, "Cloud save: load", Access::SignedIn, [keys](WorkerContext& context) {
            if (keys.size() > CloudSaveLimits::maxKeysPerSave) {
                throw ServiceFailure(ServiceErrorCode::LimitExceeded, "at most 100 keys load at once");
            }
            for (const auto& key : keys) Changes::requireCloudKey(key);
            auto& db = context.db();
            // Each key has its own query; the shared read transaction keeps a save from landing
            // between two of them.
            Transaction transaction(db, Transaction::Mode::Read);
            std::map<std::string, std::string> values;
            for (const auto& key : keys) {
                auto query = db.cached("SELECT value FROM cloud_data WHERE player_id = ?1 AND key = ?2");
                query->bind(1, context.playerId()).bind(2, key);
                // A key without a row is left out of the result rather than returned as empty
                // text, so callers can tell the two apart.
                if (query->step()) values.emplace(key, query->columnText(0));
            }
            transaction.commit();
            return values;
        });
}

// Saves all the given keys or none: any throw before the commit drops the whole batch. Keys that
// are not named keep their rows.
ServiceTask<void> EmbeddedCloudSave::save(const std::map<std::string, CloudValue>& values) {
    return backend_.call<void>(
        CallKind::CloudSave, "Cloud save: save", Access::SignedIn, [values](WorkerContext& context) {
            if (values.empty()) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "nothing to save");
            if (values.size() > CloudSaveLimits::maxKeysPerSave) {
                throw ServiceFailure(ServiceErrorCode::LimitExceeded, "at most 100 keys save at once");
            }
            // Every value is checked before anything is written.
            std::vector<Changes::CloudRow> rows;
            for (const auto& [key, value] : values) rows.push_back(Changes::cloudRow(key, value));
            auto& db = context.db();
            Transaction transaction(db);
            // The rows were built by walking the same map, so walking it again in step pairs each
            // key with its own row. Both loops must keep that order.
            auto row = rows.begin();
            for (const auto& entry : values) Changes::writeCloud(db, context.playerId(), entry.first, *row++, std::nullopt);
            // Counted after the writes, because only then does the table show how many keys the
            // player really ends up with. Too many throws here, before the commit.
            Changes::requireCloudKeyCount(db, context.playerId());
            transaction.commit();
            return true;
        });
}

}  // namespace Vellum::Platform::Embedded
