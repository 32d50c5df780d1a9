#pragma once

namespace Vellum::Platform::Embedded {

class SqliteConnection;

// The schema version this build writes (kept in PRAGMA user_version).
int latestSchemaVersion();

// Brings the database up to `targetVersion` (the latest by default), one migration per
// transaction. Throws SqliteError; refuses (throws) a database newer than this build knows,
// leaving it untouched. Returns the version the database is at afterwards.
int migrateSchema(SqliteConnection& connection, int targetVersion = -1);

// The version recorded in the file.
int schemaVersion(SqliteConnection& connection);

}  // namespace Vellum::Platform::Embedded
