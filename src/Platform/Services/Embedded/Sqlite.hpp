#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace Vellum::Platform::Embedded {

// Any failure of SQLite, with its message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class Statement;
class StatementLease;

// One connection. Used by one thread at a time (the backend's worker).
class SqliteConnection {
public:
    // Opens (creating when missing) the file; throws SqliteError.
    explicit SqliteConnection(const std::filesystem::path& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs statements that take no parameters (schema, pragmas, BEGIN/COMMIT).
    void exec(std::string_view sql);
    Statement prepare(std::string_view sql);
    // A statement compiled once and kept for the connection's lifetime; it is reset
    // (bindings cleared, read lock released) when the lease ends.
    StatementLease cached(std::string_view sql);

    std::int64_t lastInsertRowId() const;
    int changes() const;
    // Rows changed since the connection opened (every write, whatever the statement).
    std::int64_t totalChanges() const;
    // Copies the write-ahead log into the database file and empties it, so the file alone
    // holds every commit. Throws SqliteError.
    void checkpoint();
    sqlite3* handle() const { return db_; }

private:
    struct Cache;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Cache> cache_;  // kept opaque so this header stays light
};

// A prepared statement. Parameters are bound, never spliced into the SQL text.
class Statement {
public:
    Statement(SqliteConnection& connection, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bindNull(int index);

    // Steps once: true while a row is available.
    bool step();
    // Steps to the end (a statement that returns no rows).
    void run();
    void reset();  // clears bindings too

    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;
    int columnCount() const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

class StatementLease {
public:
    explicit StatementLease(Statement& statement) : statement_(&statement) {}
    ~StatementLease();
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    Statement* operator->() const { return statement_; }
    Statement& operator*() const { return *statement_; }

private:
    Statement* statement_;
};

// BEGIN on construction (IMMEDIATE for writes, so the write lock is taken up front),
// ROLLBACK unless commit() was called.
class Transaction {
public:
    enum class Mode { Write, Read };
    explicit Transaction(SqliteConnection& connection, Mode mode = Mode::Write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    SqliteConnection& connection_;
    bool done_ = false;
};

}  // namespace Vellum::Platform::Embedded
