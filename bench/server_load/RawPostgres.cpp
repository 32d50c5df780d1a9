/*
 * Runs the players' write streams straight on PostgreSQL through libpq and measures throughput and
 * latency. A setup connection first makes the schema, its tables and one session row per player;
 * then each load connection points its search path at the schema and prepares the statements,
 * which name tables without a schema and so need both steps done before. The players are dealt out
 * to one thread per connection, and a thread touches just its own connection, players and
 * latencies, so only the failures are shared. A write enters the player's ledger only after its
 * row came back, and the ledgers are summed at the end against the stored balances before the
 * schema is dropped.
 */
#include "RawPostgres.hpp"

#include "Workload.hpp"

#include <libpq-fe.h>

#include <cstdlib>
#include <latch>
#include <memory>
#include <thread>
#include <tuple>
#include <vector>

namespace LoadBench {

namespace {

// PQconnectdb hands back an object even when connecting failed, and that one needs PQfinish too;
// unique_ptr skips the call for null.
struct ConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
// A PGresult stays allocated until PQclear, and the text PQgetvalue points to goes with it, so
// values are read or copied while the Result lives.
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

// Answers null with the failure noted. The message belongs to the connection, so it is copied
// before the handle closes.
Connection connect(const std::string& url, Failures& failures) {
    Connection connection(PQconnectdb(url.c_str()));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        failures.add(std::string("raw PostgreSQL: cannot connect: ") + PQerrorMessage(connection.get()));
        return nullptr;
    }
    // libpq prints notices to stderr unless told otherwise; the empty processor keeps them out of
    // the report.
    PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);  // "drop cascades to ..." and such
    return connection;
}

// For statements without parameters, whether or not they return rows. A failure quotes just the
// first 60 characters of the SQL, so a long CREATE TABLE does not swamp the message.
bool exec(PGconn* connection, const std::string& sql, Failures& failures) {
    Result result(PQexec(connection, sql.c_str()));
    const auto status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    failures.add("raw PostgreSQL: " + sql.substr(0, 60) + ": " + PQerrorMessage(connection));
    return false;
}

// The first increment of a currency makes the row and later ones add to it: 30 stored and 5 sent
// gives 35. RETURNING yields the one row by which drive() recognizes success.
constexpr const char* kIncrement =
    "INSERT INTO balances (player_id, currency_id, balance) VALUES ($1, $2, $3::bigint)"
    " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = balances.balance + excluded.balance"
    " RETURNING balance";
// Items start at version 1. The returned version goes into the ledger, where the item's next
// update takes it from.
constexpr const char* kAdd =
    "INSERT INTO items (player_id, player_item_id, definition_id, instance_data, version)"
    " VALUES ($1, $2, $3, $4, 1) RETURNING version";
// Optimistic locking: the row changes only while its version is still the one sent, so version 3
// becomes 4. With a stale version the statement succeeds but returns no row, which drive() counts
// as a failure.
constexpr const char* kUpdate =
    "UPDATE items SET instance_data = $3, version = version + 1"
    " WHERE player_id = $1 AND player_item_id = $2 AND version = $4::bigint RETURNING version";

// The server's own statements around a write: the session look-up, the key's claim and its
// kept answer (the write and the answer in one transaction), as vellum-server sends them.
constexpr const char* kSession = "SELECT player_id FROM sessions WHERE access_hash = $1 AND access_expires_at >= $2::bigint";
// DO NOTHING returns no row for a key that is already there, so the row count tells whether the
// claim was won. The status stays 0 until kAnswer sets it in the same transaction.
constexpr const char* kClaim =
    "INSERT INTO answers (player_id, request_key, request_hash, status, body, created_at) VALUES ($1, $2, $3, 0, '', $4::bigint)"
    " ON CONFLICT (player_id, request_key) DO NOTHING RETURNING request_key";
constexpr const char* kAnswer = "UPDATE answers SET status = $3::bigint, body = $4 WHERE player_id = $1 AND request_key = $2";

// Used by one thread only. The ledger is fed back into the stream, since the next op depends on
// the items held so far.
struct RawPlayer {
    std::string id;
    OpStream ops;
    Ledger ledger;
};

// Several commands in one pipeline (one round trip): "BEGIN"/"COMMIT" by their text, the rest
// prepared statements by name. Answers the result of command `wanted` when every command
// succeeded, else null (with the first error in `error`).
struct Command {
    // Decides how the command is sent; the values are passed only with a name, a `text` command
    // goes without parameters.
    const char* name;  // a prepared statement, or null for `text`
    const char* text;
    std::vector<std::string> values;
};

// `error` must be empty on entry: text left from an earlier call makes this one answer null even
// if its own commands succeed. `wanted` counts from 0 in `commands`.
Result pipelined(PGconn* connection, const std::vector<Command>& commands, std::size_t wanted, std::string& error) {
    if (PQenterPipelineMode(connection) != 1) {
        error = PQerrorMessage(connection);
        return nullptr;
    }
    for (const Command& command : commands) {
        std::vector<const char*> params;
        for (const auto& v : command.values) params.push_back(v.c_str());
        // Pipeline mode works over the extended query protocol, so even a plain BEGIN goes through
        // PQsendQueryParams. The null length and format arrays mean that parameters travel as
        // null-terminated text.
        const int sent = command.name != nullptr
                             ? PQsendQueryPrepared(connection, command.name, static_cast<int>(params.size()), params.data(),
                                                   nullptr, nullptr, 0)
                             : PQsendQueryParams(connection, command.text, 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (sent != 1) {
            error = PQerrorMessage(connection);
            return nullptr;
        }
    }
    // Marks the end of the batch and flushes it. After a failed command the server skips the rest
    // up to this point.
    PQpipelineSync(connection);
    Result kept;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        Result result(PQgetResult(connection));
        const auto status = PQresultStatus(result.get());
        // Only the first error is kept: the commands skipped after it report merely that the
        // pipeline was aborted, which would hide the cause.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && error.empty()) {
            error = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection);
        }
        if (i == wanted) kept = std::move(result);
        // Each command's results end with a null, which must be read before the next command's
        // result can be fetched.
        while (Result(PQgetResult(connection))) {
        }
    }
    // The sync point has a result of its own; leaving pipeline mode fails while it is unread.
    Result sync(PQgetResult(connection));
    PQexitPipelineMode(connection);
    return error.empty() ? std::move(kept) : nullptr;
}

// One connection's share of the players, written round by round like the server's clients.
void drive(PGconn* connection, std::vector<RawPlayer>& players, int writesPerPlayer, bool serverStatements,
           std::vector<double>& latencies, Failures& failures) {
    // Rounds are the outer loop, so players take turns: two players with two writes each go A1,
    // B1, A2, B2. One player's writes stay in order, as each update needs the version from the
    // write before.
    for (int round = 0; round < writesPerPlayer; ++round) {
        for (RawPlayer& player : players) {
            const Op op = player.ops.next(player.ledger);
            std::vector<std::string> values;
            const char* statement = "";
            switch (op.kind) {
            case OpKind::Increment:
                statement = "increment";
                values = {player.id, op.currencyId, std::to_string(op.amount)};
                break;
            case OpKind::AddItem:
                statement = "add";
                values = {player.id, op.playerItemId, op.definitionId, op.instanceData.dump()};
                break;
            case OpKind::UpdateItem:
                statement = "update";
                // An update op carries only the item's index, so the id and the expected version
                // come from the ledger.
                values = {player.id, player.ledger.items[op.item].playerItemId, op.instanceData.dump(),
                          std::to_string(player.ledger.items[op.item].version)};
                break;
            }
            std::vector<const char*> params;
            for (const auto& v : values) params.push_back(v.c_str());
            // Choosing the op and dumping its JSON stay outside the measured time. `params` points
            // into `values`, which must stay unchanged until the statement is sent.
            const auto start = Clock::now();
            Result result;
            std::string error;
            if (!serverStatements) {
                result.reset(PQexecPrepared(connection, statement, static_cast<int>(params.size()), params.data(), nullptr,
                                            nullptr, 0));
            } else {
                // As the server: the session (a statement of its own), then BEGIN with the key's
                // claim, the write, and the kept answer with the COMMIT (an update has no key).
                const std::string now = "1";
                // Round trips per write in this mode: a keyed one takes four (session, BEGIN with
                // claim, write, answer with COMMIT), an update three (session, BEGIN with write,
                // COMMIT). The time 1 lies before the seeded expiry 9000000000, so the session is
                // found.
                Result session(PQexecPrepared(connection, "session",
                                              2, std::vector<const char*>{player.id.c_str(), now.c_str()}.data(), nullptr, nullptr, 0));
                if (PQresultStatus(session.get()) != PGRES_TUPLES_OK || PQntuples(session.get()) != 1) {
                    failures.add(std::string("raw PostgreSQL session: ") + PQerrorMessage(connection));
                    continue;
                }
                const bool keyed = op.kind != OpKind::UpdateItem;
                if (keyed) {
                    Result claim = pipelined(connection, {{nullptr, "BEGIN", {}}, {"claim", nullptr, {player.id, op.idempotencyKey, "h", now}}},
                                             1, error);
                    // Without a claimed row the write is not sent; `result` stays null and the
                    // check after the timing notes the failure.
                    if (claim && PQntuples(claim.get()) == 1) {
                        result.reset(PQexecPrepared(connection, statement, static_cast<int>(params.size()), params.data(), nullptr,
                                                    nullptr, 0));
                    }
                    const std::string body = result && PQntuples(result.get()) == 1 ? PQgetvalue(result.get(), 0, 0) : "";
                    // Only the success of both commands matters here. If either fails, the write's
                    // row is dropped, so an uncommitted write is not taken as acknowledged.
                    if (!pipelined(connection, {{"answer", nullptr, {player.id, op.idempotencyKey, "200", "{\"balance\":" + body + "}"}},
                                                {nullptr, "COMMIT", {}}},
                                   0, error)) {
                        result.reset();
                    }
                } else {
                    result = pipelined(connection, {{nullptr, "BEGIN", {}}, {statement, nullptr, values}}, 1, error);
                    Result commit(PQexec(connection, "COMMIT"));
                    if (PQresultStatus(commit.get()) != PGRES_COMMAND_OK) result.reset();
                }
            }
            const double took = secondsBetween(start, Clock::now());
            // Exactly one row is demanded, because an update that matched nothing also ends with
            // PGRES_TUPLES_OK. A failed write adds neither a latency nor a ledger entry.
            if (!result || PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
                failures.add(std::string("raw PostgreSQL ") + statement + ": " + (error.empty() ? PQerrorMessage(connection) : error));
                continue;
            }
            latencies.push_back(took);
            applyAcknowledged(player.ledger, op, std::atoll(PQgetvalue(result.get(), 0, 0)));
        }
    }
}

}  // namespace

RawResult runRawPostgres(const std::string& url, const std::string& schema, const RunShape& shape, bool serverStatements,
                         Failures& failures) {
    RawResult outcome;
    {
        // The block closes the setup connection before the load connections are opened.
        Connection setup = connect(url, failures);
        if (!setup) return outcome;
        // The chain stops at the first statement that fails. generate_series includes both ends,
        // so 1000 players get raw-0 to raw-999, the ids dealt out below.
        const bool made =
            exec(setup.get(), "CREATE SCHEMA " + schema, failures) &&
            exec(setup.get(),
                 "CREATE TABLE " + schema +
                     ".balances (player_id TEXT NOT NULL, currency_id TEXT NOT NULL,"
                     " balance BIGINT NOT NULL CHECK (balance >= 0), PRIMARY KEY (player_id, currency_id))",
                 failures) &&
            exec(setup.get(),
                 "CREATE TABLE " + schema +
                     ".items (seq BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, player_id TEXT NOT NULL,"
                     " player_item_id TEXT NOT NULL, definition_id TEXT NOT NULL, instance_data TEXT NOT NULL,"
                     " version BIGINT NOT NULL, UNIQUE (player_id, player_item_id))",
                 failures) &&
            exec(setup.get(), "CREATE INDEX ON " + schema + ".items (player_id, seq)", failures) &&
            exec(setup.get(),
                 "CREATE TABLE " + schema +
                     ".sessions (access_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL, access_expires_at BIGINT NOT NULL)",
                 failures) &&
            exec(setup.get(),
                 "CREATE TABLE " + schema +
                     ".answers (player_id TEXT NOT NULL, request_key TEXT NOT NULL, request_hash TEXT NOT NULL,"
                     " status INTEGER NOT NULL, body TEXT NOT NULL, created_at BIGINT NOT NULL, PRIMARY KEY (player_id, request_key))",
                 failures) &&
            // Every player's session, looked up by the player's id as its token hash.
            exec(setup.get(),
                 "INSERT INTO " + schema + ".sessions SELECT 'raw-' || p, 'raw-' || p, 9000000000 FROM generate_series(0, " +
                     std::to_string(shape.players - 1) + ") AS p",
                 failures);
        if (!made) return outcome;
    }

    std::vector<Connection> connections;
    for (int c = 0; c < shape.connections; ++c) {
        Connection connection = connect(url, failures);
        // The search path belongs to one connection, so each sets it, and before PQprepare, which
        // looks the table names up.
        if (!connection || !exec(connection.get(), "SET search_path TO " + schema, failures)) return outcome;
        for (auto [name, sql, count] : {std::tuple{"increment", kIncrement, 3}, {"add", kAdd, 4}, {"update", kUpdate, 4},
                                        {"session", kSession, 2}, {"claim", kClaim, 4}, {"answer", kAnswer, 4}}) {
            // Prepared statements also belong to one connection. No parameter types are given, so
            // the server infers them from the SQL and its casts.
            Result prepared(PQprepare(connection.get(), name, sql, count, nullptr));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
                failures.add(std::string("raw PostgreSQL: prepare ") + name + ": " + PQerrorMessage(connection.get()));
                return outcome;
            }
        }
        connections.push_back(std::move(connection));
    }

    // Dealt out in turn: five players on two connections give raw-0, raw-2, raw-4 and raw-1,
    // raw-3. At least one connection is required.
    std::vector<std::vector<RawPlayer>> shares(static_cast<std::size_t>(shape.connections));
    for (int p = 0; p < shape.players; ++p)
        shares[static_cast<std::size_t>(p % shape.connections)].push_back({"raw-" + std::to_string(p), OpStream(shape.seed, p, "raw"), {}});
    std::vector<std::vector<double>> latencies(shares.size());
    // One more than the threads, because this thread waits too: 16 connections make 17. The clock
    // then starts as all are released, without the cost of starting threads.
    std::latch ready(shape.connections + 1);
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < shares.size(); ++c) {
        // `c` is copied because the loop goes on changing it; the rest is held by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, c] {
            ready.arrive_and_wait();
            drive(connections[c].get(), shares[c], shape.writesPerPlayer, serverStatements, latencies[c], failures);
        });
    }
    ready.arrive_and_wait();
    const auto start = Clock::now();
    for (auto& thread : threads) thread.join();
    // Runs until the slowest thread ends, while `transactions` counts successful writes only.
    outcome.seconds = secondsBetween(start, Clock::now());

    std::vector<double> all;
    for (auto& part : latencies) all.insert(all.end(), part.begin(), part.end());
    outcome.transactions = static_cast<std::int64_t>(all.size());
    outcome.latency = summarize(all);

    // The baseline's own sums, so that a fast but wrong baseline cannot pass.
    std::int64_t acknowledged = 0;
    for (const auto& share : shares)
        for (const auto& player : share)
            for (const auto& [currency, sum] : player.ledger.balances) acknowledged += sum;
    // The schema belongs to this run alone, so the whole table can be summed over players and
    // currencies at once.
    Result total(PQexec(connections[0].get(), "SELECT COALESCE(SUM(balance), 0) FROM balances"));
    if (PQresultStatus(total.get()) != PGRES_TUPLES_OK || std::atoll(PQgetvalue(total.get(), 0, 0)) != acknowledged)
        failures.add("raw PostgreSQL: the stored balances do not sum to the acknowledged increments");
    exec(connections[0].get(), "DROP SCHEMA " + schema + " CASCADE", failures);
    return outcome;
}

}  // namespace LoadBench
