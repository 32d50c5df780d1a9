#include "Platform/Services/Embedded/Schema.hpp"

#include "Platform/Services/Embedded/Sqlite.hpp"

#include <array>
#include <string>
#include <string_view>

namespace Vellum::Platform::Embedded {

namespace {

// Each entry takes the database from version (index) to version (index + 1).
// Entries are never edited once released: a change to the schema is a new entry.
constexpr std::array<std::string_view, 3> kMigrations = {
    // 1: players, sessions, the economy and the cloud store.
    R"sql(
CREATE TABLE players (
    player_id   TEXT PRIMARY KEY,
    environment TEXT NOT NULL,
    created_at  INTEGER NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    player_id  TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE
);
CREATE INDEX sessions_by_player ON sessions(player_id);
CREATE TABLE social_links (
    token_hash TEXT PRIMARY KEY,
    player_id  TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE
);
CREATE TABLE balances (
    player_id   TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    currency_id TEXT NOT NULL,
    balance     INTEGER NOT NULL CHECK (balance >= 0),
    PRIMARY KEY (player_id, currency_id)
) WITHOUT ROWID;
CREATE TABLE inventory (
    seq            INTEGER PRIMARY KEY AUTOINCREMENT,
    player_id      TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    player_item_id TEXT NOT NULL,
    definition_id  TEXT NOT NULL,
    instance_data  TEXT NOT NULL,
    UNIQUE (player_id, player_item_id)
);
CREATE INDEX inventory_by_player ON inventory(player_id, seq);
CREATE TABLE cloud_data (
    player_id  TEXT NOT NULL REFERENCES players(player_id) ON DELETE CASCADE,
    key        TEXT NOT NULL,
    value_kind TEXT NOT NULL CHECK (value_kind IN ('text', 'map')),
    value      TEXT NOT NULL,
    PRIMARY KEY (player_id, key)
) WITHOUT ROWID;
)sql",
    // 2: the shared document store, with the document the shop reads to test its connection.
    R"sql(
CREATE TABLE documents (
    collection  TEXT NOT NULL,
    document_id TEXT NOT NULL,
    fields      TEXT NOT NULL,
    PRIMARY KEY (collection, document_id)
) WITHOUT ROWID;
INSERT INTO documents (collection, document_id, fields)
VALUES ('test', 'testConnect', '{"connected":true,"message":"local document store"}');
)sql",
    // 3: versions of items and cloud keys (1 when made, one more on every change), so an
    // operation can name the version it last saw.
    R"sql(
ALTER TABLE inventory ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
ALTER TABLE cloud_data ADD COLUMN version INTEGER NOT NULL DEFAULT 1;
)sql",
};

}  // namespace

int latestSchemaVersion() { return static_cast<int>(kMigrations.size()); }

// SQLite reports 0 for a database that never set this value, so a new file starts at the first
// migration.
int schemaVersion(SqliteConnection& connection) {
    auto statement = connection.prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.columnInt(0)) : 0;
}

int migrateSchema(SqliteConnection& connection, int targetVersion) {
    const int latest = latestSchemaVersion();
    // The default of -1 ends up here and becomes the latest version, as does a target beyond the
    // list, such as 7 when there are two migrations.
    if (targetVersion < 0 || targetVersion > latest) targetVersion = latest;
    for (;;) {
        // The write lock is taken before the version is read. Otherwise a second process could
        // read the same version and run the same script.
        Transaction transaction(connection);
        const int current = schemaVersion(connection);
        if (current > latest) {
            throw SqliteError(0, "the database has schema version " + std::to_string(current) +
                                     ", newer than this build knows (" + std::to_string(latest) + ")");
        }
        // Returning without a commit rolls back a transaction that wrote nothing. A database
        // already above the target keeps its version: at 2 with target 1 the result is 2.
        if (current >= targetVersion) return current;
        // A new file runs entry 0 and becomes version 1, then runs entry 1 and becomes version 2.
        // Script and number share a transaction, so neither is kept without the other.
        connection.exec(kMigrations[static_cast<std::size_t>(current)]);
        // The version is our own number, never outside input.
        connection.exec("PRAGMA user_version = " + std::to_string(current + 1));
        transaction.commit();
    }
}

}  // namespace Vellum::Platform::Embedded
