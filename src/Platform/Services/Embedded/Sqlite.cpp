/*
 * Wraps the SQLite C interface so that handles are released by destructors and failed calls to
 * open, prepare, bind, step or execute become SqliteError. A connection hands out statements,
 * either fresh ones owned by the caller or cached ones lent through a lease that resets them.
 * Transactions are plain SQL run on the same connection, so they cover whatever its statements do
 * in the meantime.
 */
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace Vellum::Platform::Embedded {

namespace {

// The connection's own message is the more detailed one, but it describes the latest failed call,
// so this must run before another call on that connection.
[[noreturn]] void throwError(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(code, message);
}

}  // namespace

// Keyed by the exact SQL text, so leases of the same text share one statement with its bindings
// and position. One lease must end before the same text is leased again.
struct SqliteConnection::Cache {
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements;
};

SqliteConnection::SqliteConnection(const std::filesystem::path& path) : cache_(std::make_unique<Cache>()) {
    // A symlink where the database should be is refused, never opened through.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "cannot open " + path.string() + ": " +
                              (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        // SQLite can hand back a connection even when opening fails. It is closed here because the
        // destructor does not run after a constructor throws, and the message is copied first
        // because it belongs to the connection.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another process holding the file briefly (a second copy of the game) waits a little.
    sqlite3_busy_timeout(db_, 2000);
}

SqliteConnection::~SqliteConnection() {
    cache_.reset();  // statements first: a connection with live statements cannot close
    sqlite3_close(db_);
}

void SqliteConnection::exec(std::string_view sql) {
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(rc, message);
    }
}

Statement SqliteConnection::prepare(std::string_view sql) { return Statement(*this, sql); }

StatementLease SqliteConnection::cached(std::string_view sql) {
    auto found = cache_->statements.find(sql);
    if (found == cache_->statements.end()) {
        found = cache_->statements.emplace(std::string(sql), std::make_unique<Statement>(*this, sql)).first;
    }
    return StatementLease(*found->second);
}

StatementLease::~StatementLease() { statement_->reset(); }

std::int64_t SqliteConnection::lastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }
int SqliteConnection::changes() const { return sqlite3_changes(db_); }
std::int64_t SqliteConnection::totalChanges() const { return sqlite3_total_changes64(db_); }

void SqliteConnection::checkpoint() {
    int logFrames = 0;
    int copiedFrames = 0;
    // TRUNCATE has to wait for other readers and writers. If they outlast the busy timeout, the
    // call fails and the caller gets an exception.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copiedFrames);
    if (rc != SQLITE_OK) throwError(db_, rc, "checkpoint failed");
}

Statement::Statement(SqliteConnection& connection, std::string_view sql) : db_(connection.handle()) {
    // The length is passed, so the text needs no terminating zero. Only the first statement in the
    // text is compiled.
    const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) throwError(db_, rc, "prepare failed");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left with a null statement, which sqlite3_finalize ignores, so the statement is
// finalized once.
Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

// Parameters count from 1, whereas result columns count from 0.
Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) throwError(db_, rc, "bind failed");
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before
    // step().
    const int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) throwError(db_, rc, "bind failed");
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) throwError(db_, rc, "bind failed");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throwError(db_, rc, "query failed");
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    // The result is ignored because it repeats the error of the last step, which step() has
    // already thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::columnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string Statement::columnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) return {};
    // The size is asked for after the text, since fetching the text may convert the value and
    // change its length. NULL comes back as an empty string; columnIsNull tells the two apart.
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

bool Statement::columnIsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

Transaction::Transaction(SqliteConnection& connection, Mode mode) : connection_(connection) {
    // A plain BEGIN takes no lock until the first statement reads or writes.
    connection_.exec(mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        connection_.exec("ROLLBACK");
    } catch (...) {
        // A failed rollback leaves SQLite to roll back when the connection closes.
    }
}

void Transaction::commit() {
    connection_.exec("COMMIT");
    // Reached only if COMMIT succeeded; when it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace Vellum::Platform::Embedded
