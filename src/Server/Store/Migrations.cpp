#include "Server/Store/Migrations.hpp"

#include "Server/Sql/SqlConnection.hpp"

#include <array>
#include <string>
#include <string_view>

namespace Vellum::Server {

namespace {

// Each entry takes the schema from version (index) to version (index + 1). Entries are
// never edited once released: a change to the schema is a new entry. "{{ROW_ID}}" is the
// one thing the two stores spell differently: an auto-numbered primary key.
constexpr std::array<std::string_view, 4> kMigrations = {
    // 1: players and their sessions, the economy, the cloud store, idempotent answers,
    // transfer codes and the shared documents.
    R"sql(
CREATE TABLE players (
    player_id   TEXT PRIMARY KEY,
    environment TEXT NOT NULL,
    created_at  BIGINT NOT NULL
);
CREATE TABLE sessions (
    session_id         TEXT PRIMARY KEY,
    player_id          TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    access_hash        TEXT NOT NULL UNIQUE,
    access_expires_at  BIGINT NOT NULL,
    refresh_hash       TEXT NOT NULL UNIQUE,
    refresh_expires_at BIGINT NOT NULL
);
CREATE INDEX sessions_by_player ON sessions(player_id);
CREATE INDEX sessions_by_expiry ON sessions(refresh_expires_at);
CREATE TABLE social_links (
    environment TEXT NOT NULL,
    token_hash  TEXT NOT NULL,
    player_id   TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    PRIMARY KEY (environment, token_hash)
);
CREATE TABLE transfer_codes (
    player_id  TEXT PRIMARY KEY REFERENCES players(player_id) ON DELETE CASCADE,
    code_hash  TEXT NOT NULL UNIQUE,
    expires_at BIGINT NOT NULL
);
CREATE TABLE balances (
    player_id   TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    currency_id TEXT NOT NULL,
    balance     BIGINT NOT NULL CHECK (balance >= 0),
    PRIMARY KEY (player_id, currency_id)
);
CREATE TABLE inventory (
    seq            {{ROW_ID}},
    player_id      TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    player_item_id TEXT NOT NULL,
    definition_id  TEXT NOT NULL,
    instance_data  TEXT NOT NULL,
    version        BIGINT NOT NULL,
    UNIQUE (player_id, player_item_id)
);
CREATE INDEX inventory_by_player ON inventory(player_id, seq);
CREATE TABLE cloud_data (
    player_id  TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    cloud_key  TEXT NOT NULL,
    value_kind TEXT NOT NULL CHECK (value_kind IN ('text', 'map')),
    value      TEXT NOT NULL,
    version    BIGINT NOT NULL,
    PRIMARY KEY (player_id, cloud_key)
);
CREATE TABLE idempotent_answers (
    player_id    TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    request_key  TEXT NOT NULL,
    request_hash TEXT NOT NULL,
    status       INTEGER NOT NULL,
    body         TEXT NOT NULL,
    created_at   BIGINT NOT NULL,
    PRIMARY KEY (player_id, request_key)
);
CREATE INDEX idempotent_answers_by_age ON idempotent_answers(created_at);
CREATE TABLE documents (
    collection  TEXT NOT NULL,
    document_id TEXT NOT NULL,
    fields      TEXT NOT NULL,
    PRIMARY KEY (collection, document_id)
);
INSERT INTO documents (collection, document_id, fields)
VALUES ('test', 'testConnect', '{"connected":true,"message":"hosted document store"}');
)sql",
    // 2: the refresh token a session was last refreshed with, good again until the new tokens
    // are first used (the answer with them may never have arrived).
    R"sql(
ALTER TABLE sessions ADD COLUMN previous_refresh_hash TEXT;
CREATE INDEX sessions_by_previous_refresh ON sessions(previous_refresh_hash);
)sql",
    // 3: the refresh tokens a session has replaced: one presented again was copied, and
    // ends the session it belongs to.
    R"sql(
CREATE TABLE retired_refresh_tokens (
    refresh_hash TEXT PRIMARY KEY,
    session_id   TEXT NOT NULL REFERENCES sessions(session_id) ON DELETE CASCADE,
    retired_at   BIGINT NOT NULL
);
CREATE INDEX retired_refresh_by_session ON retired_refresh_tokens(session_id);
)sql",
    // 4: when a player last signed in or refreshed a session (inactive anonymous players can
    // be purged). A player with sessions from before counts as seen when the newest of them
    // expires: never purged sooner than they could have been using it.
    R"sql(
ALTER TABLE players ADD COLUMN last_seen_at BIGINT;
UPDATE players SET last_seen_at = coalesce(
    (SELECT max(s.refresh_expires_at) FROM sessions s WHERE s.player_id = players.player_id), created_at);
CREATE INDEX players_by_last_seen ON players(last_seen_at);
)sql",
};

std::string forDialect(std::string_view migration, Dialect dialect) {
    std::string sql(migration);
    const std::string_view marker = "{{ROW_ID}}";
    // AUTOINCREMENT keeps SQLite from reusing the number of a deleted row. Item pages rely on
    // this: a new item that got an old seq could fall behind a cursor already handed out and be
    // missed.
    const std::string rowId = dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                                         : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY";
    // The search resumes where the replacement was put in; this ends because neither replacement
    // contains the marker.
    for (auto at = sql.find(marker); at != std::string::npos; at = sql.find(marker, at)) {
        sql.replace(at, marker.size(), rowId);
    }
    return sql;
}

int currentVersion(SqlConnection& connection) {
    // max over an empty table still gives one row, holding NULL, so a fresh store counts as
    // version 0.
    const auto rows = connection.exec("SELECT max(version) FROM schema_version");
    return rows.empty() || rows[0].isNull(0) ? 0 : static_cast<int>(rows[0].integer(0));
}

}  // namespace

// The number of entries is the version, so appending a script (and raising the array's size) is
// what raises it.
int latestSchemaVersion() { return static_cast<int>(kMigrations.size()); }

int migrate(SqlConnection& connection) {
    // The table must exist before the loop, which locks it and reads it on each pass.
    connection.execScript("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY, applied_at BIGINT)");
    const int latest = latestSchemaVersion();
    for (;;) {
        // The transaction opens before the version is read, because Postgres holds a table lock
        // only until the transaction ends. The version is read anew on each pass, since another
        // server may have moved it between two steps. A new store with two scripts takes three
        // passes: from 0 to 1, from 1 to 2, and one that finds nothing left to do.
        connection.begin();
        try {
            // Two servers starting on one database at once: the second waits for the first.
            if (connection.dialect() == Dialect::Postgres) connection.execScript("LOCK TABLE schema_version");
            const int current = currentVersion(connection);
            // This must come before the lookup below, as a higher version would index past the end
            // of kMigrations.
            if (current > latest) {
                throw SqlError(SqlError::Kind::Other, "the store has schema version " + std::to_string(current) +
                                                          ", newer than this server knows (" + std::to_string(latest) + ")");
            }
            if (current == latest) {
                // Nothing was migrated in this pass; the commit ends the transaction and with it
                // the lock.
                connection.commit();
                return current;
            }
            connection.execScript(forDialect(kMigrations[static_cast<std::size_t>(current)], connection.dialect()));
            // Recorded in the same transaction as the script, so a schema change and its number
            // are kept or undone together. applied_at is stored as 0, not as a time.
            connection.exec("INSERT INTO schema_version (version, applied_at) VALUES ($1, 0)",
                            {static_cast<std::int64_t>(current + 1)});
            connection.commit();
        } catch (...) {
            // An error from the rollback is swallowed so that the caller gets the one that stopped
            // the migration.
            try {
                connection.rollback();
            } catch (...) {
            }
            throw;
        }
    }
}

}  // namespace Vellum::Server
