#include "Server/Sql/OpenStore.hpp"

#include "Server/Sql/PostgresSqlConnection.hpp"
#include "Server/Sql/SqliteSqlConnection.hpp"
#include "Server/Store/Migrations.hpp"

#include "Platform/Services/Embedded/PrivateFiles.hpp"

#include <regex>
#include <stdexcept>

namespace Vellum::Server {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) { return text.rfind(prefix, 0) == 0; }

bool isPostgres(const std::string& store) {
    return startsWith(store, "postgresql://") || startsWith(store, "postgres://");
}

}  // namespace

std::string describeStore(const std::string& store) {
    if (!isPostgres(store)) return store;
    // postgresql://user:secret@host/... -> postgresql://user@host/...
    static const std::regex password(R"(^(postgres(?:ql)?://[^:@/]*):[^@/]*@)");
    return std::regex_replace(store, password, "$1@");
}

std::unique_ptr<ConnectionPool> openStore(const std::string& store, const std::string& schema, std::size_t connections) {
    std::unique_ptr<ConnectionPool> pool;
    if (startsWith(store, "sqlite:")) {
        if (!schema.empty()) throw std::invalid_argument("--schema is for a PostgreSQL store");
        const std::filesystem::path path = store.substr(7);
        if (path.empty()) throw std::invalid_argument("sqlite: needs a file name");
        if (path.has_parent_path()) {
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
        }
        // Only the server's own account reads the players' data.
        if (auto error = Platform::Embedded::ensurePrivateFile(path)) throw std::invalid_argument(*error);
        pool = std::make_unique<ConnectionPool>(
            Dialect::Sqlite, [path] { return std::make_unique<SqliteSqlConnection>(path); }, 1);
    } else if (isPostgres(store)) {
        if (!schema.empty() && !PostgresSqlConnection::validSchemaName(schema)) {
            throw std::invalid_argument("the schema name must be letters, digits and '_'");
        }
        pool = std::make_unique<ConnectionPool>(
            Dialect::Postgres, [store, schema] { return std::make_unique<PostgresSqlConnection>(store, schema); },
            connections);
    } else {
        throw std::invalid_argument("--store is sqlite:PATH or postgresql://...");
    }
    auto lease = pool->acquire();
    migrate(*lease);
    return pool;
}

}  // namespace Vellum::Server
