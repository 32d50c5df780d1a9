#include "Server/Sql/PostgresSqlConnection.hpp"

#include <libpq-fe.h>

#include <cctype>
#include <memory>
#include <optional>
#include <utility>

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
    return connection_ != nullptr && !broken_ && PQstatus(connection_) == CONNECTION_OK &&
           PQtransactionStatus(connection_) == PQTRANS_IDLE && !beginWaits_ && waiting_.empty();
}

PostgresSqlConnection::Bound PostgresSqlConnection::bind(std::string_view sql, const SqlParams& params) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        // (Never inside a pipeline: one is over before the call that started it returns.)
        std::string name = "s";
        name += std::to_string(prepared_.size());
        const std::string text(sql);
        Result prepared(PQprepare(connection_, name.c_str(), text.c_str(), 0, nullptr));
        check(connection_, prepared, "prepare failed");
        found = prepared_.emplace(text, name).first;
    }
    Bound bound{found->second, {}};
    bound.values.reserve(params.size());
    for (const auto& param : params) {
        if (const auto* number = std::get_if<std::int64_t>(&param)) {
            bound.values.emplace_back(std::to_string(*number));
        } else if (const auto* text = std::get_if<std::string>(&param)) {
            bound.values.emplace_back(*text);
        } else {
            bound.values.emplace_back(std::nullopt);
        }
    }
    return bound;
}

namespace {

std::vector<const char*> valuesOf(const std::vector<std::optional<std::string>>& values) {
    std::vector<const char*> pointers;
    pointers.reserve(values.size());
    for (const auto& value : values) pointers.push_back(value ? value->c_str() : nullptr);
    return pointers;
}

SqlRows rowsOf(const Result& result) {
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

}  // namespace

SqlRows PostgresSqlConnection::exec(std::string_view sql, const SqlParams& params) {
    const Bound bound = bind(sql, params);
    if (beginWaits_ || !waiting_.empty()) return pipeline(&bound, nullptr);
    const auto values = valuesOf(bound.values);
    Result result(PQexecPrepared(connection_, bound.name.c_str(), static_cast<int>(values.size()), values.data(), nullptr,
                                 nullptr, 0));
    check(connection_, result, "query failed");
    return rowsOf(result);
}

void PostgresSqlConnection::execLater(std::string_view sql, const SqlParams& params) { waiting_.push_back(bind(sql, params)); }

SqlRows PostgresSqlConnection::pipeline(const Bound* last, const char* command) {
    const std::vector<Bound> sent = std::exchange(waiting_, {});
    const bool withBegin = std::exchange(beginWaits_, false);
    const auto lost = [this](const std::string& what) {
        broken_ = true;  // whatever is left in it, the pool drops it
        return SqlError(SqlError::Kind::ConnectionLost, what + ": " + trimmed(PQerrorMessage(connection_)));
    };
    if (PQenterPipelineMode(connection_) != 1) throw lost("query failed");
    int commands = 0;
    bool sending = true;
    const auto sendCommand = [&](const char* sql) {
        sending = sending && PQsendQueryParams(connection_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        ++commands;
    };
    const auto sendBound = [&](const Bound& bound) {
        const auto values = valuesOf(bound.values);
        sending = sending && PQsendQueryPrepared(connection_, bound.name.c_str(), static_cast<int>(values.size()),
                                                 values.data(), nullptr, nullptr, 0) == 1;
        ++commands;
    };
    if (withBegin) sendCommand("BEGIN");
    for (const Bound& bound : sent) sendBound(bound);
    if (last != nullptr) sendBound(*last);
    if (command != nullptr) sendCommand(command);
    if (!sending || PQpipelineSync(connection_) != 1) throw lost("query failed");

    // Each command's result (after a failed one, "aborted"), then the sync. The first error is
    // thrown once the pipeline is read to its end, so the connection stays usable.
    std::optional<SqlError> failed;
    SqlRows rows;
    for (int i = 0; i < commands; ++i) {
        Result result(PQgetResult(connection_));
        if (!result) throw lost("query failed");
        if (PQresultStatus(result.get()) != PGRES_PIPELINE_ABORTED && !failed) {
            try {
                check(connection_, result, "query failed");
                if (last != nullptr && command == nullptr && i == commands - 1) rows = rowsOf(result);
            } catch (const SqlError& error) {
                failed = error;
            }
        }
        // The end of this command's results.
        for (int extra = 0; extra < 4 && Result(PQgetResult(connection_)); ++extra) {
        }
    }
    Result sync(PQgetResult(connection_));
    if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC || PQexitPipelineMode(connection_) != 1) {
        if (failed && failed->kind() == SqlError::Kind::ConnectionLost) broken_ = true;
        if (failed) throw *failed;
        throw lost("query failed");
    }
    if (failed) throw *failed;
    return rows;
}

void PostgresSqlConnection::execScript(std::string_view sql) {
    if (beginWaits_ || !waiting_.empty()) pipeline(nullptr, nullptr);
    const std::string text(sql);
    Result result(PQexec(connection_, text.c_str()));
    check(connection_, result, "statement failed");
}

// The BEGIN waits for the transaction's first statement (sent with it in one pipeline).
void PostgresSqlConnection::begin() {
    if (beginWaits_ || !waiting_.empty()) pipeline(nullptr, nullptr);
    beginWaits_ = true;
}

void PostgresSqlConnection::commit() {
    if (beginWaits_ && waiting_.empty()) {
        beginWaits_ = false;  // nothing ran in it
        return;
    }
    pipeline(nullptr, "COMMIT");
}

void PostgresSqlConnection::rollback() {
    waiting_.clear();
    if (std::exchange(beginWaits_, false)) return;  // never sent
    execScript("ROLLBACK");
}

}  // namespace Vellum::Server
