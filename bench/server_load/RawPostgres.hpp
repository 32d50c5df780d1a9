#pragma once

// The baseline: the players' writes made straight on PostgreSQL with libpq, one transaction
// each (an UPSERT of a balance, an INSERT or a versioned UPDATE of an item), over as many
// connections as the server run's clients, in the same order per player.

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
RawResult runRawPostgres(const std::string& url, const std::string& schema, const RunShape& shape, Failures& failures);

}  // namespace LoadBench
