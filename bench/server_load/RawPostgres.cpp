/*
 * Times the Workload op streams on two plain tables through libpq and prepared statements. A
 * short-lived connection makes the schema and tables, the worker connections are prepared before
 * the clock starts, then the threads leave a latch together and each drives its own players. They
 * share no player, ledger or latency vector, only Failures, which locks. After the join the
 * latencies are merged, the stored balances are compared with the ledgers and the schema is
 * dropped. A setup error returns early with a zeroed result and its text in `failures`.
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

struct ConnectionCloser {
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Connection = std::unique_ptr<PGconn, ConnectionCloser>;
using Result = std::unique_ptr<PGresult, ResultClearer>;

// libpq hands back a connection object even when connecting fails, and the error text lives in it,
// so the text is copied before the early return lets the deleter finish the object. The caller
// gets an empty pointer and must test for it.
Connection connect(const std::string& url, Failures& failures) {
    Connection connection(PQconnectdb(url.c_str()));
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        failures.add(std::string("raw PostgreSQL: cannot connect: ") + PQerrorMessage(connection.get()));
        return nullptr;
    }
    PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);  // "drop cascades to ..." and such
    return connection;
}

// Accepts statements with and without rows. A null result reads as PGRES_FATAL_ERROR in libpq, so
// it ends up in `failures` too.
bool exec(PGconn* connection, const std::string& sql, Failures& failures) {
    Result result(PQexec(connection, sql.c_str()));
    const auto status = PQresultStatus(result.get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    failures.add("raw PostgreSQL: " + sql.substr(0, 60) + ": " + PQerrorMessage(connection));
    return false;
}

// A first increment of 30 inserts the row; a second of 12 conflicts on the key and stores 30 + 12
// = 42. One statement covers both cases, so nothing has to be read before the write.
constexpr const char* kIncrement =
    "INSERT INTO balances (player_id, currency_id, balance) VALUES ($1, $2, $3::bigint)"
    " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = balances.balance + excluded.balance"
    " RETURNING balance";
constexpr const char* kAdd =
    "INSERT INTO items (player_id, player_item_id, definition_id, instance_data, version)"
    " VALUES ($1, $2, $3, $4, 1) RETURNING version";
// The version is an optimistic guard: with 3 stored, passing 3 writes and returns 4, while passing
// 2 matches no row, and drive() counts the empty result as a failure.
constexpr const char* kUpdate =
    "UPDATE items SET instance_data = $3, version = version + 1"
    " WHERE player_id = $1 AND player_item_id = $2 AND version = $4::bigint RETURNING version";

struct RawPlayer {
    std::string id;
    OpStream ops;
    Ledger ledger;
};

// One connection's share of the players, written round by round like the server's clients.
void drive(PGconn* connection, std::vector<RawPlayer>& players, int writesPerPlayer, std::vector<double>& latencies,
           Failures& failures) {
    for (int round = 0; round < writesPerPlayer; ++round) {
        for (RawPlayer& player : players) {
            // The ledger must already hold the player's previous answer, since an update takes its
            // item and that item's version from it.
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
                values = {player.id, player.ledger.items[op.item].playerItemId, op.instanceData.dump(),
                          std::to_string(player.ledger.items[op.item].version)};
                break;
            }
            std::vector<const char*> params;
            for (const auto& v : values) params.push_back(v.c_str());
            const auto start = Clock::now();
            // Outside a transaction block each execution commits on its own, so the time taken
            // includes the commit. Null formats and the final 0 mean text in both directions,
            // which is what lets atoll read the returned number.
            Result result(PQexecPrepared(connection, statement, static_cast<int>(params.size()), params.data(), nullptr,
                                         nullptr, 0));
            const double took = secondsBetween(start, Clock::now());
            // A write that fails leaves neither a latency nor a ledger entry, so the sum compared
            // at the end holds only what PostgreSQL confirmed.
            if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1) {
                failures.add(std::string("raw PostgreSQL ") + statement + ": " + PQerrorMessage(connection));
                continue;
            }
            latencies.push_back(took);
            // For an increment the returned number is the new balance, which applyAcknowledged
            // ignores.
            applyAcknowledged(player.ledger, op, std::atoll(PQgetvalue(result.get(), 0, 0)));
        }
    }
}

}  // namespace

RawResult runRawPostgres(const std::string& url, const std::string& schema, const RunShape& shape, Failures& failures) {
    RawResult outcome;
    {
        Connection setup = connect(url, failures);
        if (!setup) return outcome;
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
            exec(setup.get(), "CREATE INDEX ON " + schema + ".items (player_id, seq)", failures);
        if (!made) return outcome;
    }

    std::vector<Connection> connections;
    for (int c = 0; c < shape.connections; ++c) {
        Connection connection = connect(url, failures);
        // The statements name their tables without a schema and are resolved when prepared, so the
        // search path has to be set first.
        if (!connection || !exec(connection.get(), "SET search_path TO " + schema, failures)) return outcome;
        for (auto [name, sql, count] : {std::tuple{"increment", kIncrement, 3}, {"add", kAdd, 4}, {"update", kUpdate, 4}}) {
            Result prepared(PQprepare(connection.get(), name, sql, count, nullptr));
            if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
                failures.add(std::string("raw PostgreSQL: prepare ") + name + ": " + PQerrorMessage(connection.get()));
                return outcome;
            }
        }
        connections.push_back(std::move(connection));
    }

    std::vector<std::vector<RawPlayer>> shares(static_cast<std::size_t>(shape.connections));
    // Players are dealt in turn: with 10 players and 4 connections, connection 1 gets players 1, 5
    // and 9. A player stays on one connection, so its writes keep their order and its item
    // versions do not race.
    for (int p = 0; p < shape.players; ++p)
        shares[static_cast<std::size_t>(p % shape.connections)].push_back({"raw-" + std::to_string(p), OpStream(shape.seed, p, "raw"), {}});
    std::vector<std::vector<double>> latencies(shares.size());
    // One place for each worker and one for this thread, so the clock starts only when all of them
    // are up.
    std::latch ready(shape.connections + 1);
    std::vector<std::thread> threads;
    for (std::size_t c = 0; c < shares.size(); ++c) {
        threads.emplace_back([&, c] {
            ready.arrive_and_wait();
            drive(connections[c].get(), shares[c], shape.writesPerPlayer, latencies[c], failures);
        });
    }
    ready.arrive_and_wait();
    const auto start = Clock::now();
    for (auto& thread : threads) thread.join();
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
    // COALESCE turns the NULL of an empty table into 0, so a run without increments compares 0
    // with 0.
    Result total(PQexec(connections[0].get(), "SELECT COALESCE(SUM(balance), 0) FROM balances"));
    if (PQresultStatus(total.get()) != PGRES_TUPLES_OK || std::atoll(PQgetvalue(total.get(), 0, 0)) != acknowledged)
        failures.add("raw PostgreSQL: the stored balances do not sum to the acknowledged increments");
    exec(connections[0].get(), "DROP SCHEMA " + schema + " CASCADE", failures);
    return outcome;
}

}  // namespace LoadBench
