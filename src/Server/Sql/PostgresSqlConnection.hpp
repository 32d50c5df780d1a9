#pragma once

#include "Server/Sql/SqlConnection.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;

namespace Vellum::Server {

// One libpq connection. Statements are prepared once per connection and run with their
// parameters sent apart from the SQL text. A transaction's BEGIN goes with its first statement,
// and a statement run later with the next one or the COMMIT, in one pipeline: a write and its
// transaction cost the store's round trips for the statements that are read, plus the commit.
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
    void execLater(std::string_view sql, const SqlParams& params) override;
    void execScript(std::string_view sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool healthy() const override;

    // A schema name the server accepts: letters, digits and '_', not starting with a digit.
    static bool validSchemaName(const std::string& name);

private:
    // A prepared statement with its parameters as libpq takes them (null: SQL NULL).
    struct Bound {
        std::string name;
        std::vector<std::optional<std::string>> values;
    };
    Bound bind(std::string_view sql, const SqlParams& params);
    // Sends what waits (the BEGIN, statements run later), then `last` when given (a bound
    // statement, or a command without parameters), in one pipeline; answers the rows of `last`.
    SqlRows pipeline(const Bound* last, const char* command);

    pg_conn* connection_ = nullptr;
    bool beginWaits_ = false;
    bool broken_ = false;
    std::vector<Bound> waiting_;
    std::map<std::string, std::string, std::less<>> prepared_;  // SQL -> statement name
};

}  // namespace Vellum::Server
