#pragma once

// The baselines: the players' writes made straight on PostgreSQL with libpq, one transaction
// each (an UPSERT of a balance, an INSERT or a versioned UPDATE of an item), alone or with the
// server's own statements around them, over as many connections as the server run's clients,
// in the same order per player.

#include "Stats.hpp"

#include <cstdint>
#include <string>

namespace LoadBench {

struct RunShape {
    int players = 1000;
    int connections = 16;
    int writesPerPlayer = 40;
    std::uint64_t seed = 1;
};

struct RawResult {
    double seconds = 0;
    std::int64_t transactions = 0;
    LatencySummary latency;
};

// Makes `schema` (a name of [a-z0-9_]) and its two tables; failures go to `failures`.
// `serverStatements`: each write with the server's own statements around it (the session
// look-up; BEGIN with the key's claim, the write, the kept answer with the COMMIT), in the same
// round trips as vellum-server; else the bare write alone.
RawResult runRawPostgres(const std::string& url, const std::string& schema, const RunShape& shape, bool serverStatements,
                         Failures& failures);

}  // namespace LoadBench
