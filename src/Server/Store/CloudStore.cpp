/*
 * Saves and loads a player's keyed cloud values, and reads documents by collection and name. A
 * save is checked and turned into rows before its transaction opens. Inside, the player is locked
 * first, then each row is written under its version rule, and the quota is counted last over what
 * the save leaves. Keys, sizes and versions that break a rule end in a Refusal that names the key
 * where one is to blame.
 */
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/Embedded/TextMapJson.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Server {

namespace {

using Limits = Platform::CloudSaveLimits;

void requireKey(const std::string& key) {
    // The lambda takes unsigned char because isalnum is undefined for the negative values a plain
    // char can hold. The empty key needs its own test, since all_of is true for an empty range.
    const bool valid = !key.empty() && key.size() <= Limits::maxKeyLength && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
    if (!valid) throw Refusal(ServiceErrorCode::InvalidArgument, "a cloud key is 1 to 255 letters, digits, '-' or '_'", key);
}

}  // namespace

std::vector<std::string> Store::cloudKeys(const std::string& playerId) {
    const auto rows = pool_.single("SELECT cloud_key FROM cloud_data WHERE player_id = $1", {playerId});
    std::vector<std::string> keys;
    for (const auto& row : rows) keys.push_back(row.text(0));
    // The same order on both stores whatever the database's collation.
    std::sort(keys.begin(), keys.end());
    return keys;
}

CloudLoad Store::cloudLoad(const std::string& playerId, const std::set<std::string>& keys) {
    if (keys.size() > Limits::maxKeysPerSave) throw Refusal(ServiceErrorCode::LimitExceeded, "at most 100 keys load at once");
    for (const auto& key : keys) requireKey(key);
    CloudLoad loaded;
    // Returns before any SQL is built, because PostgreSQL does not accept an empty "IN ()".
    if (keys.empty()) return loaded;
    // One statement (one snapshot); its shape depends only on how many keys there are.
    std::string sql = "SELECT cloud_key, value, version FROM cloud_data WHERE player_id = $1 AND cloud_key IN (";
    SqlParams params{playerId};
    for (const auto& key : keys) {
        // The player id is already $1, so a size of 1 marks the first key, which takes $2 and no
        // comma. Two keys give "$2, $3". The number is read before the key is appended, so the two
        // lines must keep this order.
        sql += (params.size() == 1 ? "$" : ", $") + std::to_string(params.size() + 1);
        params.emplace_back(key);
    }
    sql += ")";
    // A key without a row is simply absent from both maps; it is not an error.
    for (const auto& row : pool_.single(sql, params)) {
        loaded.values.emplace(row.text(0), row.text(1));
        loaded.versions.emplace(row.text(0), row.integer(2));
    }
    return loaded;
}

// Gives a value its stored form: a map becomes JSON text of kind "map", a string is kept as it is
// with kind "text". The size limit is applied to that form, so a map's quotes, names and escapes
// count towards it.
Store::CloudRow Store::cloudRow(const std::string& key, const CloudValue& value) {
    requireKey(key);
    CloudRow row{"text", {}};
    if (const auto* map = std::get_if<TextMap>(&value)) {
        row.kind = "map";
        row.stored = Platform::Embedded::textMapToJson(*map);
    } else {
        row.stored = std::get<std::string>(value);
    }
    if (row.stored.size() > Limits::maxValueBytes) {
        throw Refusal(ServiceErrorCode::LimitExceeded, "the value of \"" + key + "\" is larger than 64 KiB", key);
    }
    // PostgreSQL keeps no U+0000 in a text: refused rather than stored cut short.
    if (row.stored.find('\0') != std::string::npos) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "the value of \"" + key + "\" holds U+0000", key);
    }
    return row;
}

// Writes one row under its version rule and returns the version it then has. Without a version the
// write overwrites whatever is there, giving 1 for a new key. With version 3, a stored 3 becomes
// 4, while a stored 4 matches nothing and is a conflict.
std::int64_t Store::writeCloudRow(SqlConnection& db, const std::string& playerId, const std::string& key,
                                  const CloudRow& row, std::optional<std::int64_t> version) {
    if (version && *version < 0) throw Refusal(ServiceErrorCode::InvalidArgument, "a version is 0 or more", key);
    SqlRows result;
    if (!version) {
        result = db.exec(
            "INSERT INTO cloud_data (player_id, cloud_key, value_kind, value, version) VALUES ($1, $2, $3, $4, 1)"
            " ON CONFLICT (player_id, cloud_key) DO UPDATE SET value_kind = excluded.value_kind,"
            " value = excluded.value, version = cloud_data.version + 1 RETURNING version",
            {playerId, key, row.kind, row.stored});
    } else if (*version == 0) {
        // Version 0: the key must not exist yet.
        result = db.exec(
            "INSERT INTO cloud_data (player_id, cloud_key, value_kind, value, version) VALUES ($1, $2, $3, $4, 1)"
            " ON CONFLICT (player_id, cloud_key) DO NOTHING RETURNING version",
            {playerId, key, row.kind, row.stored});
    } else {
        result = db.exec(
            "UPDATE cloud_data SET value_kind = $3, value = $4, version = version + 1"
            " WHERE player_id = $1 AND cloud_key = $2 AND version = $5 RETURNING version",
            {playerId, key, row.kind, row.stored, *version});
    }
    // The write without a version returns a row whether it inserts or updates, so an empty result
    // comes from the two guarded forms.
    if (result.empty()) {
        throw Refusal(ServiceErrorCode::Conflict, "\"" + key + "\" was changed elsewhere; load it again", key);
    }
    return result[0].integer(0);
}

// Must run after the writes, on the same connection, so that the totals include them. It takes no
// lock itself; the caller has to hold the player's lock.
void Store::requireCloudQuota(SqlConnection& db, const std::string& playerId) {
    const auto& quotas = settings_.quotas;
    // The sum over no rows is NULL, which integer() would reject; coalesce makes it 0.
    const auto kept =
        db.exec("SELECT count(*), coalesce(sum(length(cloud_key) + length(value)), 0) FROM cloud_data WHERE player_id = $1",
                {playerId});
    if (kept.empty()) return;
    // Reaching the quota exactly is allowed, as the new keys are already in the count.
    if (static_cast<std::size_t>(kept[0].integer(0)) > quotas.cloudKeys) {
        throw Refusal(ServiceErrorCode::LimitExceeded, "a player keeps at most " + std::to_string(quotas.cloudKeys) + " keys",
                      "quota");
    }
    if (static_cast<std::size_t>(kept[0].integer(1)) > quotas.cloudBytes) {
        throw Refusal(ServiceErrorCode::LimitExceeded,
                      "a player keeps at most " + std::to_string(quotas.cloudBytes / 1024) + " KiB in the cloud store", "quota");
    }
}

std::map<std::string, std::int64_t> Store::cloudSave(const std::string& playerId,
                                                     const std::map<std::string, CloudValue>& values,
                                                     const std::map<std::string, std::int64_t>& versions) {
    if (values.empty()) throw Refusal(ServiceErrorCode::InvalidArgument, "nothing to save");
    if (values.size() > Limits::maxKeysPerSave) throw Refusal(ServiceErrorCode::LimitExceeded, "at most 100 keys save at once");
    std::vector<std::pair<const std::string*, CloudRow>> rows;
    // Encoding everything here means a bad key or value is refused before a transaction is begun.
    // The rows point at the keys inside `values`, which must therefore outlive them.
    for (const auto& [key, value] : values) rows.emplace_back(&key, cloudRow(key, value));
    for (const auto& [key, version] : versions) {
        // A version for a key that is not being saved is refused rather than ignored, since it
        // would guard nothing.
        if (values.count(key) == 0) throw Refusal(ServiceErrorCode::InvalidArgument, "a version for \"" + key + "\", which is not saved");
        if (version < 0) throw Refusal(ServiceErrorCode::InvalidArgument, "a version is 0 or more");
    }
    return pool_.transaction([&](SqlConnection& db) {
        // The player's saves take turns, so the quota below is judged on what this save leaves.
        lockPlayer(db, playerId);
        // Local to the lambda, so if the transaction runs again it starts from an empty map.
        std::map<std::string, std::int64_t> saved;
        for (const auto& [key, row] : rows) {
            const auto expected = versions.find(*key);
            // No entry and an entry of 0 differ: the first overwrites, the second demands a new
            // key.
            const auto version = expected == versions.end() ? std::nullopt : std::optional<std::int64_t>(expected->second);
            saved.emplace(*key, writeCloudRow(db, playerId, *key, row, version));
        }
        requireCloudQuota(db, playerId);
        return saved;
    });
}

Document Store::document(const std::string& collection, const std::string& documentId) {
    constexpr std::size_t kMaxNameLength = 1500;
    // Lengths are in bytes, and a '/' is refused in both names.
    if (collection.empty() || documentId.empty() || collection.size() > kMaxNameLength ||
        documentId.size() > kMaxNameLength || collection.find('/') != std::string::npos ||
        documentId.find('/') != std::string::npos) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "a collection or document name is malformed");
    }
    const auto rows =
        pool_.single("SELECT fields FROM documents WHERE collection = $1 AND document_id = $2", {collection, documentId});
    // A missing document is an ordinary answer, a default Document, while a malformed name throws.
    if (rows.empty()) return Document{};
    return Document{true, rows[0].text(0)};
}

}  // namespace Vellum::Server
