#include "Server/Store/Store.hpp"

#include "Server/Store/Refusal.hpp"

#include <chrono>

namespace Vellum::Server {

Store::Store(ConnectionPool& pool, Economy economy, StoreSettings settings)
    : pool_(pool), economy_(std::move(economy)), settings_(std::move(settings)), outages_([this] { return now(); }) {}

std::int64_t Store::now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

StoredAnswer Store::idempotent(const std::string& playerId, const std::string& key, const std::string& requestHash,
                               const std::function<StoredAnswer(SqlConnection&)>& work) {
    const std::int64_t at = now();
    const std::int64_t oldest = at - settings_.idempotencySeconds;
    return pool_.transaction([&](SqlConnection& db) {
        // The key is claimed before the work runs (an answer older than a day under it is
        // replaced). The same request arriving at the same moment waits here for the first
        // one's transaction: when that commits, this one replays its answer; when it is
        // refused (and rolled back), this one does the work.
        const auto claimed = db.exec(
            "INSERT INTO idempotent_answers (player_id, request_key, request_hash, status, body, created_at)"
            " VALUES ($1, $2, $3, 0, '', $4) ON CONFLICT (player_id, request_key) DO UPDATE"
            " SET request_hash = excluded.request_hash, status = 0, body = '', created_at = excluded.created_at"
            " WHERE idempotent_answers.created_at <= $5 RETURNING request_key",
            {playerId, key, requestHash, at, oldest});
        if (claimed.empty()) {
            const auto kept = db.exec(
                "SELECT request_hash, status, body FROM idempotent_answers WHERE player_id = $1 AND request_key = $2",
                {playerId, key});
            if (kept.empty()) throw SqlError(SqlError::Kind::Retry, "a kept answer went while it was read");
            if (kept[0].text(0) != requestHash) {
                throw Refusal(ServiceErrorCode::InvalidArgument,
                              "the idempotency key was already used for a different request");
            }
            return StoredAnswer{static_cast<int>(kept[0].integer(1)), kept[0].text(2)};
        }
        StoredAnswer answer = work(db);
        // (Sent with the COMMIT.)
        db.execLater("UPDATE idempotent_answers SET status = $3, body = $4 WHERE player_id = $1 AND request_key = $2",
                     {playerId, key, static_cast<std::int64_t>(answer.status), answer.body});
        return answer;
    });
}

void Store::purgeExpired() {
    const std::int64_t at = now();
    pool_.transaction([&](SqlConnection& db) {
        db.exec("DELETE FROM sessions WHERE refresh_expires_at <= $1", {at});
        // A replaced token is remembered as long as the session it came from could last.
        db.exec("DELETE FROM retired_refresh_tokens WHERE retired_at <= $1", {at - settings_.refreshTokenSeconds});
        db.exec("DELETE FROM transfer_codes WHERE expires_at <= $1", {at});
        db.exec("DELETE FROM idempotent_answers WHERE created_at <= $1", {at - settings_.idempotencySeconds});
    });
}

std::int64_t Store::purgeInactive(std::int64_t days) {
    if (days < 1) throw Refusal(ServiceErrorCode::InvalidArgument, "inactive players are purged after 1 day at the least");
    const std::int64_t before = now() - days * 24 * 3600;
    // Their sessions, retired tokens, transfer codes, balances, items, cloud values and kept
    // answers go with them (the foreign keys cascade).
    return pool_.transaction([&](SqlConnection& db) {
        const auto gone = db.exec(
            "DELETE FROM players WHERE last_seen_at < $1"
            " AND NOT EXISTS (SELECT 1 FROM social_links l WHERE l.player_id = players.player_id) RETURNING player_id",
            {before});
        return static_cast<std::int64_t>(gone.size());
    });
}

void Store::lockPlayer(SqlConnection& db, const std::string& playerId) {
    // (Its rows are not read: it goes with the statement after it.)
    db.execLater("UPDATE players SET created_at = created_at WHERE player_id = $1", {playerId});
}

}  // namespace Vellum::Server
