#include "Server/Sql/PostgresSqlConnection.hpp"

#include <libpq-fe.h>

#include <cctype>
#include <memory>

namespace Vellum::Server {

namespace {

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string trimmed(const char* text) {
    std::string message = text != nullptr ? text : "";
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())) != 0) message.pop_back();
    return message;
}

// Throws for any result that is not a success, sorted by what the caller can do about it.
void check(PGconn* connection, const Result& result, std::string_view what) {
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string message = std::string(what) + ": " + trimmed(result ? PQresultErrorMessage(result.get())
                                                                   : PQerrorMessage(connection));
    if (PQstatus(connection) != CONNECTION_OK) throw SqlError(SqlError::Kind::ConnectionLost, message);
    const char* state = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const std::string code = state != nullptr ? state : "";
    if (code == "23505") throw SqlError(SqlError::Kind::UniqueViolation, message);
    if (code == "40001" || code == "40P01") throw SqlError(SqlError::Kind::Retry, message);
    // Class 53 (out of disk space, memory or connections), a read-only server, one starting up.
    if (code.rfind("53", 0) == 0 || code == "25006" || code == "57P03") {
        throw SqlError(SqlError::Kind::Unavailable, message);
    }
    throw SqlError(SqlError::Kind::Other, message);
}

}  // namespace

bool PostgresSqlConnection::validSchemaName(const std::string& name) {
    if (name.empty() || name.size() > 63 || std::isdigit(static_cast<unsigned char>(name[0])) != 0) return false;
    for (unsigned char c : name) {
        if (std::isalnum(c) == 0 && c != '_') return false;
    }
    return true;
}

PostgresSqlConnection::PostgresSqlConnection(const std::string& url, const std::string& schema) {
    connection_ = PQconnectdb(url.c_str());
    if (PQstatus(connection_) != CONNECTION_OK) {
        // libpq's message names the host and port, never the password.
        const std::string message = "cannot connect to PostgreSQL: " + trimmed(PQerrorMessage(connection_));
        PQfinish(connection_);
        connection_ = nullptr;
        throw SqlError(SqlError::Kind::ConnectionLost, message);
    }
    execScript("SET client_min_messages = warning");
    if (!schema.empty()) {
        if (!validSchemaName(schema)) {
            throw SqlError(SqlError::Kind::Other, "the schema name must be letters, digits and '_'");
        }
        // A checked identifier, quoted: never outside text spliced into SQL.
        const std::string quoted = "\"" + schema + "\"";
        try {
            execScript("CREATE SCHEMA IF NOT EXISTS " + quoted);
        } catch (const SqlError& error) {
            // Two connections making it at once: one wins, the other finds it made.
            if (error.kind() != SqlError::Kind::UniqueViolation) throw;
        }
        execScript("SET search_path TO " + quoted);
    }
}

PostgresSqlConnection::~PostgresSqlConnection() {
    if (connection_ != nullptr) PQfinish(connection_);
}

bool PostgresSqlConnection::healthy() const {
    return connection_ != nullptr && PQstatus(connection_) == CONNECTION_OK &&
           PQtransactionStatus(connection_) == PQTRANS_IDLE;
}

SqlRows PostgresSqlConnection::exec(std::string_view sql, const SqlParams& params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        std::string name = "s";
        name += std::to_string(prepared_.size());
        const std::string text(sql);
        Result prepared(PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr));
        check(connection_, prepared, "prepare failed");
        found = prepared_.emplace(text, name).first;
    }
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    Result result(PQexecPrepared(connection_, found->second.c_str(), static_cast<int>(params.size()), values.data(),
                                 nullptr, nullptr, 0));
    check(connection_, result, "query failed");
    SqlRows rows;
    const int count = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        SqlRow row;
        row.cells.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            if (PQgetisnull(result.get(), r, c) != 0) {
                row.cells.emplace_back(std::nullopt);
            } else {
                row.cells.emplace_back(std::string(PQgetvalue(result.get(), r, c),
                                                   static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void PostgresSqlConnection::execScript(std::string_view sql) {
    const std::string text(sql);
    Result result(PQexec(connection_, text.c_str()));
    check(connection_, result, "statement failed");
}

void PostgresSqlConnection::begin() { execScript("BEGIN"); }
void PostgresSqlConnection::commit() { execScript("COMMIT"); }
void PostgresSqlConnection::rollback() { execScript("ROLLBACK"); }

}  // namespace Vellum::Server
