#pragma once

#include "Server/Sql/SqlConnection.hpp"

#include <map>
#include <string>

struct pg_conn;

namespace Vellum::Server {

// One libpq connection. Statements are prepared once per connection and run with their
// parameters sent apart from the SQL text.
class PostgresSqlConnection final : public SqlConnection {
public:
    // Connects to `url`; with a schema, makes it when missing and works only inside it.
    // Throws SqlError.
    PostgresSqlConnection(const std::string& url, const std::string& schema);
    ~PostgresSqlConnection() override;
    PostgresSqlConnection(const PostgresSqlConnection&) = delete;
    PostgresSqlConnection& operator=(const PostgresSqlConnection&) = delete;

    Dialect dialect() const override { return Dialect::Postgres; }
    SqlRows exec(std::string_view sql, const SqlParams& params) override;
    void execScript(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool healthy() const override;

    // A schema name the server accepts: letters, digits and '_', not starting with a digit.
    static bool validSchemaName(const std::string& name);

private:
    pg_conn* connection_ = nullptr;
    std::map<std::string, std::string, std::less<>> prepared_;  // SQL -> statement name
};

}  // namespace Vellum::Server
