#pragma once

namespace Vellum::Server {

class SqlConnection;

// The newest schema this build knows.
int latestSchemaVersion();
// Brings the store's schema up to the newest version, one migration per transaction, and
// returns that version. Throws SqlError, also when the store is newer than this build.
int migrate(SqlConnection& connection);

}  // namespace Vellum::Server
