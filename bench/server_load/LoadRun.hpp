#pragma once

// The players against one vellum-server: every player signs in, then all make their writes
// round by round, a thread per connection; optionally the server is killed with SIGKILL
// during the writes and started again on the same store. Every player is checked at the end.

#include "Checks.hpp"
#include "Processes.hpp"
#include "RawPostgres.hpp"
#include "Stats.hpp"

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace LoadBench {

struct KillPlan {
    std::vector<double> atProgress;  // fractions of all writes done when the server is killed
    std::chrono::milliseconds down{1000};  // how long the clients meet a dead server before the restart
};

struct KillReport {
    double atProgress = 0;
    std::int64_t inFlight = 0;      // writes sent and not answered when the server died
    double restartSeconds = 0;      // from the start of the new process to its "listening" line
    double recoverSeconds = 0;      // from letting the clients go to every write in flight answered
    int withinBounds = 0;           // players found with no acknowledged write missing
    int inFlightApplied = 0;        // writes in flight that the store had applied
    int inFlightNotApplied = 0;     // ... and had not (their retry applies them)
};

struct LoadResult {
    int playersSignedIn = 0;
    double signInSeconds = 0;
    LatencySummary signIn;
    double writeSeconds = 0;
    std::int64_t writes = 0;
    LatencySummary writeLatency;
    double checkSeconds = 0;
    std::vector<KillReport> kills;
};

// `interrupted` is polled: once true the run gives up (SIGINT, SIGTERM).
LoadResult runLoad(ServerProcess& server, const RunShape& shape, const std::string& keyPrefix, const KillPlan& kills,
                   Counters& counters, Failures& failures, CheckTally& tally, const std::atomic<bool>& interrupted);

}  // namespace LoadBench
