/*
 * Stores and reads the signed-in player's key-value data in the cloud_data table. Each method
 * hands the backend a lambda that gets the database and the player id from its worker context, and
 * reports a refusal by throwing ServiceFailure. Arguments are captured by value, so the lambda
 * never depends on the caller's references. A save is one transaction: either all of its values
 * are kept or none.
 */
#include "Platform/Services/Embedded/EmbeddedCloudSave.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Embedded {

namespace {

// Length is counted in bytes. "slot_1" passes, while "", "slot 1" and "slot.1" throw.
void requireKey(const std::string& key) {
    const bool valid = !key.empty() && key.size() <= CloudSaveLimits::maxKeyLength &&
                       std::all_of(key.begin(), key.end(), [](unsigned char c) {
                           // The parameter is unsigned because isalnum is undefined for the
                           // negative values a plain char can give for non-ASCII bytes.
                           return std::isalnum(c) != 0 || c == '-' || c == '_';
                       });
    if (!valid) {
        throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                             "a cloud key is 1 to 255 letters, digits, '-' or '_'");
    }
}

}  // namespace

ServiceTask<std::vector<std::string>> EmbeddedCloudSave::listKeys() {
    return backend_.call<std::vector<std::string>>(
        CallKind::CloudListKeys, "Cloud save: list keys", Access::SignedIn, [](WorkerContext& context) {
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
            // The keys come as a set, so duplicates are already gone and the size is the number of
            // lookups to run.
            if (keys.size() > CloudSaveLimits::maxKeysPerSave) {
                throw ServiceFailure(ServiceErrorCode::LimitExceeded, "at most 100 keys load at once");
            }
            // All keys are checked before the first query, so one malformed key fails the whole
            // load instead of giving a partial result.
            for (const auto& key : keys) requireKey(key);
            auto& db = context.db();
            // One read transaction spans all the lookups, so the returned values belong to a
            // single state of the table even if another connection commits in between.
            Transaction transaction(db, Transaction::Mode::Read);
            std::map<std::string, std::string> values;
            for (const auto& key : keys) {
                auto query = db.cached("SELECT value FROM cloud_data WHERE player_id = ?1 AND key = ?2");
                query->bind(1, context.playerId()).bind(2, key);
                // A key that is not stored is left out of the result and is no error. The kind is
                // not read, so a text map comes back as its JSON text.
                if (query->step()) values.emplace(key, query->columnText(0));
            }
            transaction.commit();
            return values;
        });
}

ServiceTask<void> EmbeddedCloudSave::save(const std::map<std::string, CloudValue>& values) {
    return backend_.call<void>(
        CallKind::CloudSave, "Cloud save: save", Access::SignedIn, [values](WorkerContext& context) {
            if (values.empty()) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "nothing to save");
            if (values.size() > CloudSaveLimits::maxKeysPerSave) {
                throw ServiceFailure(ServiceErrorCode::LimitExceeded, "at most 100 keys save at once");
            }
            // The key pointer refers into the captured map, which lives as long as the lambda, and
            // the kind points at a string literal; only the stored text is owned here.
            struct Row {
                const std::string* key;
                const char* kind;
                std::string stored;
            };
            // Every value is checked and encoded before the transaction opens, so a bad one throws
            // before anything is written.
            std::vector<Row> rows;
            for (const auto& [key, value] : values) {
                requireKey(key);
                Row row{&key, "text", {}};
                if (const auto* map = std::get_if<std::map<std::string, std::string>>(&value)) {
                    row.kind = "map";
                    row.stored = textMapToJson(*map);
                } else {
                    row.stored = std::get<std::string>(value);
                }
                // The limit applies to the text as stored, so for a map the JSON quotes and
                // punctuation count too.
                if (row.stored.size() > CloudSaveLimits::maxValueBytes) {
                    throw ServiceFailure(ServiceErrorCode::LimitExceeded,
                                         "the value of \"" + key + "\" is larger than 64 KiB");
                }
                rows.push_back(std::move(row));
            }
            auto& db = context.db();
            Transaction transaction(db);
            for (const auto& row : rows) {
                // The kind is replaced together with the value, so a key that held a text can
                // later hold a map.
                db.cached(
                      "INSERT INTO cloud_data (player_id, key, value_kind, value) VALUES (?1, ?2, ?3, ?4)"
                      " ON CONFLICT (player_id, key) DO UPDATE SET value_kind = excluded.value_kind,"
                      " value = excluded.value")
                    ->bind(1, context.playerId())
                    .bind(2, *row.key)
                    .bind(3, row.kind)
                    .bind(4, row.stored)
                    .run();
            }
            // Counted after the writes because overwriting adds no row: a player with 1000 keys
            // may save 100 of them again, but one new key makes 1001 and throws before the commit.
            std::int64_t keysKept = 0;
            {
                auto count = db.cached("SELECT count(*) FROM cloud_data WHERE player_id = ?1");
                count->bind(1, context.playerId());
                if (count->step()) keysKept = count->columnInt(0);
            }
            if (static_cast<std::size_t>(keysKept) > CloudSaveLimits::maxKeysPerPlayer) {
                throw ServiceFailure(ServiceErrorCode::LimitExceeded, "a player keeps at most 1000 keys");
            }
            transaction.commit();
            // The lambda of a void call still returns a bool; the caller's task carries no value.
            return true;
        });
}

}  // namespace Vellum::Platform::Embedded
