#include "Server/Sql/SqliteSqlConnection.hpp"

#include "Platform/Services/Embedded/Sqlite.hpp"

#include <cctype>

namespace Vellum::Server {

namespace {

using Platform::Embedded::SqliteError;

// SQLite numbers its parameters ?N; the store writes PostgreSQL's $N.
std::string sqliteParameters(std::string_view sql) {
    // Swapping one character keeps the length, so "$12" becomes "?12" in place. Quoted literals
    // are not skipped: SQL passed here must not hold a '$' before a digit in one.
    std::string out(sql);
    for (std::size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '$' && std::isdigit(static_cast<unsigned char>(out[i + 1])) != 0) out[i] = '?';
    }
    return out;
}

SqlError translate(const SqliteError& error) {
    // The low byte of an extended result code is its primary code, so 261 (256 + 5) still counts
    // as busy. The unique cases compare the full code, because other constraint failures share
    // their primary code 19.
    const int primary = error.code() & 0xff;
    if (error.code() == 2067 /* SQLITE_CONSTRAINT_UNIQUE */ || error.code() == 1555 /* PRIMARYKEY */) {
        return SqlError(SqlError::Kind::UniqueViolation, error.what());
    }
    if (primary == 5 /* SQLITE_BUSY */ || primary == 6 /* SQLITE_LOCKED */) {
        return SqlError(SqlError::Kind::Retry, error.what());
    }
    if (primary == 13 /* SQLITE_FULL */ || primary == 8 /* SQLITE_READONLY */) {
        return SqlError(SqlError::Kind::Unavailable, error.what());
    }
    return SqlError(SqlError::Kind::Other, error.what());
}

std::string singleText(Platform::Embedded::SqliteConnection& db, const char* sql) {
    auto statement = db.prepare(sql);
    return statement.step() ? statement.columnText(0) : std::string();
}

}  // namespace

SqliteSqlConnection::SqliteSqlConnection(const std::filesystem::path& path) {
    try {
        db_ = std::make_unique<Platform::Embedded::SqliteConnection>(path);
        if (singleText(*db_, "PRAGMA journal_mode = WAL") != "wal") {
            throw SqlError(SqlError::Kind::Other, "cannot switch " + path.string() + " to WAL mode");
        }
        db_->exec("PRAGMA synchronous = FULL");
        // SQLite keeps this setting per connection, so it has to be set at each open.
        db_->exec("PRAGMA foreign_keys = ON");
        const std::string check = singleText(*db_, "PRAGMA quick_check");
        if (check != "ok") throw SqlError(SqlError::Kind::Other, "the database " + path.string() + " is damaged: " + check);
    } catch (const SqliteError& error) {
        throw translate(error);
    }
}

// Defined here because the header just declares SqliteConnection, and unique_ptr needs the full
// type to delete it.
SqliteSqlConnection::~SqliteSqlConnection() = default;

SqlRows SqliteSqlConnection::exec(std::string_view sql, const SqlParams& params) {
    try {
        auto statement = db_->cached(sqliteParameters(sql));
        for (std::size_t i = 0; i < params.size(); ++i) {
            // SQLite counts parameters from 1: params[0] goes to ?1, which was $1.
            const int index = static_cast<int>(i) + 1;
            if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
                statement->bind(index, *number);
            } else if (const auto* text = std::get_if<std::string>(&params[i])) {
                statement->bind(index, *text);
            } else {
                statement->bindNull(index);
            }
        }
        SqlRows rows;
        while (statement->step()) {
            SqlRow row;
            const int columns = statement->columnCount();
            row.cells.reserve(static_cast<std::size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                if (statement->columnIsNull(c)) {
                    row.cells.emplace_back(std::nullopt);
                } else {
                    row.cells.emplace_back(statement->columnText(c));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    } catch (const SqliteError& error) {
        throw translate(error);
    }
}

void SqliteSqlConnection::execScript(std::string_view sql) {
    try {
        db_->exec(sql);
    } catch (const SqliteError& error) {
        throw translate(error);
    }
}

// IMMEDIATE: the write lock up front, so two writers never deadlock half-way.
void SqliteSqlConnection::begin() { execScript("BEGIN IMMEDIATE"); }
void SqliteSqlConnection::commit() { execScript("COMMIT"); }
void SqliteSqlConnection::rollback() { execScript("ROLLBACK"); }

}  // namespace Vellum::Server
