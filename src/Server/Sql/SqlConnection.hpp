#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vellum::Server {

// A bound parameter: SQL text never holds a value, only $1, $2, ... placeholders.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlValue>;

// One result row, every cell as text (NULL is empty).
struct SqlRow {
    std::vector<std::optional<std::string>> cells;

    bool isNull(std::size_t column) const { return !cells.at(column).has_value(); }
    const std::string& text(std::size_t column) const;
    std::int64_t integer(std::size_t column) const;
};
using SqlRows = std::vector<SqlRow>;

enum class Dialect { Sqlite, Postgres };

class SqlError : public std::runtime_error {
public:
    enum class Kind {
        Other,
        UniqueViolation,
        Retry,           // a serialization failure or deadlock: the transaction may run again
        ConnectionLost,  // the connection is no use any more
        Unavailable,     // the store cannot do it now (out of space, read-only, out of connections)
    };
    SqlError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// One connection to the store, used by one thread at a time. The store's SQL is written
// once for SQLite 3.40 and PostgreSQL 15: $N placeholders, ON CONFLICT, RETURNING, and
// CAST($N AS BIGINT) where PostgreSQL could not tell a parameter's type.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual Dialect dialect() const = 0;
    virtual SqlRows exec(std::string_view sql, const SqlParams& params = {}) = 0;
    // A statement whose rows nobody reads: it may go to the store with the next statement or
    // the commit (one round trip for both); its error, if any, is thrown from that call.
    virtual void execLater(std::string_view sql, const SqlParams& params = {}) { exec(sql, params); }
    // Several statements without parameters (migrations).
    virtual void execScript(std::string_view sql) = 0;
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // False once the connection is broken; the pool then drops it.
    virtual bool healthy() const = 0;
};

}  // namespace Vellum::Server
