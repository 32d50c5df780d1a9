#pragma once

#include "Server/Sql/SqlConnection.hpp"

#include <filesystem>
#include <memory>

namespace Vellum::Platform::Embedded {
class SqliteConnection;
}

namespace Vellum::Server {

// The store on one SQLite file (a single-machine server). WAL mode, every commit synced.
class SqliteSqlConnection final : public SqlConnection {
public:
    // Throws SqlError when the file cannot be opened or is damaged.
    explicit SqliteSqlConnection(const std::filesystem::path& path);
    ~SqliteSqlConnection() override;

    Dialect dialect() const override { return Dialect::Sqlite; }
    SqlRows exec(std::string_view sql, const SqlParams& params) override;
    void execScript(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool healthy() const override { return true; }

private:
    std::unique_ptr<Platform::Embedded::SqliteConnection> db_;
};

}  // namespace Vellum::Server
