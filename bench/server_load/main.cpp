// bench_server_load: simulated players against one vellum-server on a PostgreSQL cluster of
// its own, next to the same writes made straight on PostgreSQL in the same run; then the
// durability run, where the server is killed with SIGKILL during the writes and started again.
// Exits 1 when any check fails: a balance that is not the sum of its acknowledged increments,
// an acknowledged item missing or changed, a request sent again with its idempotency key that
// answered differently or changed something, or a request the server refused or failed.

#include <algorithm>
#include "LoadRun.hpp"
#include "Processes.hpp"
#include "RawPostgres.hpp"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#ifndef VELLUM_SERVER_BINARY
// Joined from adjacent string literals, so VELLUM_BINARY_DIR must itself be a literal. A build
// that defines VELLUM_SERVER_BINARY overrides the path.
#define VELLUM_SERVER_BINARY VELLUM_BINARY_DIR "/vellum-server"
#endif

using namespace LoadBench;

namespace {

// Set by SIGINT and SIGTERM, so that the run gives up and still stops the server and the cluster.
std::atomic<bool> interrupted{false};

// Does nothing but set the flag, as little else is allowed in a signal handler. A further signal
// has the same effect and does not end the process either; run() and runLoad() look at the flag.
void onInterrupt(int) { interrupted = true; }

// The defaults here are also the ones --help shows for the options that capture them, since main()
// binds the command line straight to these fields.
struct Options {
    std::string server = VELLUM_SERVER_BINARY;
    std::string pgCluster = VELLUM_SOURCE_DIR "/scripts/pg-cluster";
    std::string workDir;
    std::string postgres;  // a running cluster to use instead of starting one
    // The connection count is overwritten for each run from `connectionSteps`; players, writes and
    // seed apply to all runs.
    RunShape shape{.players = 2048, .connections = 16, .writesPerPlayer = 20};
    // The load run at each of these client connection counts, each on a fresh schema; the first
    // is the one the others' p99 is compared with, and the durability run's.
    std::vector<int> connectionSteps{16, 64, 256, 1024};
    int kills = 2;
    int downMs = 1000;
    bool load = true;
    int rateLimit = 1000000;
    int serverThreads = 0;  // 0: the server's own default
    int dbConnections = 0;  // 0: the server's own default
};

// 16 lowercase hex digits, two 32-bit numbers of 8 digits each, plus the closing null: hence 17
// characters. They fit the [a-z0-9_] that schema names are held to.
std::string randomTag() {
    std::random_device random;
    char tag[17];
    std::snprintf(tag, sizeof tag, "%08x%08x", random(), random());
    return tag;
}

// The rate is count over seconds, so 40960 writes in 20 s print as 2048; with no time measured it
// prints 0 instead of dividing by zero.
void printLatency(const char* what, std::int64_t count, double seconds, const char* unit, const LatencySummary& latency) {
    std::printf("  %-22s %7lld in %6.2f s  %8.0f %-5s  p50 %7.2f ms  p99 %7.2f ms  max %7.1f ms\n", what,
                static_cast<long long>(count), seconds, seconds > 0 ? static_cast<double>(count) / seconds : 0.0, unit,
                latency.p50Ms, latency.p99Ms, latency.maxMs);
}

void printCounters(const Counters& counters) {
    std::printf("  answers: %lld no answer, %lld 5xx, %lld 429, %lld refreshes after 401, %lld writes sent again after no answer\n",
                static_cast<long long>(counters.connectionErrors.load()), static_cast<long long>(counters.serverErrors.load()),
                static_cast<long long>(counters.tooManyRequests.load()), static_cast<long long>(counters.refreshes.load()),
                static_cast<long long>(counters.retriedInDoubt.load()));
}

// Only prints the tally. Whether the run passes depends on what was added to the failures, not on
// these figures. `players` is the number signed in, which can be below the number asked for.
void printChecks(const CheckTally& tally, int players) {
    std::printf("  checks: %d/%d players' balances equal their acknowledged increments, %d/%d items as acknowledged;\n"
                "          %d requests sent again with their key answered as the first time, %d/%d players unchanged by them\n",
                tally.balancesEqual.load(), players, tally.itemsEqual.load(), players, tally.replaysSame.load(),
                tally.replaysChangedNothing.load(), players);
}

// Steps of 16 and 64 get a raw baseline of the same size; 256 and 1024 are both compared with one
// of 64 connections.
constexpr int kMostRawConnections = 64;
// p99 at this many connections, against the first step's: the server holds when within kMostP99Ratio.
constexpr int kComparedConnections = 256;
// Affects only the verdict printed in the summary: a miss is not added to the failures and leaves
// the exit status alone.
constexpr double kMostP99Ratio = 5.0;

// One load run's figures, for the summary at the end.
struct StepResult {
    int connections = 0;
    double serverRate = 0;
    LatencySummary server;
    int rawConnections = 0;
    double rawRate = 0;
    LatencySummary raw;
    double fullRate = 0;  // the raw writes with the server's own statements around them
    LatencySummary full;
};

// Compares with the first step in the order given, which need not be the smallest. Nothing is
// printed when no load step ran, as with --no-load.
void printSummary(const std::vector<StepResult>& steps, const Options& options) {
    if (steps.empty()) return;
    const StepResult& base = steps.front();
    std::printf("\nsummary: server writes against raw PostgreSQL, and p99 against the p99 at %d connections\n", base.connections);
    std::printf("  (vellum-server --threads %s --db-connections %s)\n",
                options.serverThreads > 0 ? std::to_string(options.serverThreads).c_str() : "(default)",
                options.dbConnections > 0 ? std::to_string(options.dbConnections).c_str() : "(default)");
    std::printf("  (raw: the bare writes on as many connections, up to 64; full: the same with the server's own statements,\n"
                "   session look-up, key claim, write, answer; x_ = their transactions a second over the server's writes a second)\n");
    std::printf("  %11s  %9s  %8s  %8s  %8s  %9s  %6s  %9s  %6s  %9s\n", "connections", "writes/s", "p50 ms", "p99 ms", "max ms",
                "raw tx/s", "x_raw", "full tx/s", "x_full", "p99 ratio");
    // 0 stands for a ratio without a base. With 30000 raw transactions and 10000 server writes a
    // second, x_raw is 3.00.
    const auto over = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    for (const StepResult& step : steps) {
        std::printf("  %11d  %9.0f  %8.2f  %8.2f  %8.1f  %9.0f  %6.2f  %9.0f  %6.2f  %8.2fx\n", step.connections, step.serverRate,
                    step.server.p50Ms, step.server.p99Ms, step.server.maxMs, step.rawRate, over(step.rawRate, step.serverRate),
                    step.fullRate, over(step.fullRate, step.serverRate), over(step.server.p99Ms, base.server.p99Ms));
    }
    for (const StepResult& step : steps) {
        // The verdict needs a step of exactly 256 connections that is not the first. With a first
        // p99 of 2 ms, 9 ms gives 4.5x and holds, 11 ms gives 5.5x and does not.
        if (step.connections != kComparedConnections || &step == &base || base.server.p99Ms <= 0) continue;
        const double ratio = step.server.p99Ms / base.server.p99Ms;
        std::printf("  p99 at %d connections is %.2fx the p99 at %d (%.2f ms against %.2f ms): %s (the target: within %.0fx)\n",
                    step.connections, ratio, base.connections, step.server.p99Ms, base.server.p99Ms,
                    ratio <= kMostP99Ratio ? "HOLDS" : "DOES NOT HOLD", kMostP99Ratio);
    }
}

// Only builds the command line; the caller starts the server. ServerProcess cannot be copied, so
// it is returned as a temporary made directly in the caller's variable.
ServerProcess makeServer(const Options& options, int connections, const std::string& url, const std::string& schema,
                         const std::filesystem::path& log) {
    // The limits are scaled from --rate-limit so that one option moves them together. Connections
    // per address leave room for twice the clients but never go below 256: 16 clients give 256,
    // 1024 give 2048.
    std::vector<std::string> arguments{"--store", url, "--schema", schema, "--rate-limit", std::to_string(options.rateLimit),
                                       "--burst", std::to_string(options.rateLimit), "--signups-per-minute",
                                       std::to_string(options.rateLimit * 60), "--sign-ins-per-address",
                                       std::to_string(options.rateLimit * 60),
                                       // every client connects from 127.0.0.1
                                       "--connections-per-address", std::to_string(std::max(256, connections * 2))};
    if (options.serverThreads > 0) arguments.insert(arguments.end(), {"--threads", std::to_string(options.serverThreads)});
    if (options.dbConnections > 0) arguments.insert(arguments.end(), {"--db-connections", std::to_string(options.dbConnections)});
    return ServerProcess(options.server, std::move(arguments), log);
}

// Answers 0 when no failure was noted and 1 otherwise; what cannot be handled is thrown on to
// main(). Each load step runs the server and then both baselines, the durability run follows, and
// the summary and verdict come last. One Failures object spans it all, so a failed check in any
// step fails the whole run.
int run(const Options& options, const std::filesystem::path& dir) {
    // Part of every schema name and of the server runs' key prefixes, so a cluster given with
    // --postgres can serve one run after another.
    const std::string tag = randomTag();
    Failures failures;
    std::string steps;
    for (int connections : options.connectionSteps) steps += (steps.empty() ? "" : ", ") + std::to_string(connections);
    std::printf("vellum-server load: %d players, %s connections, %d writes each (half balance increments, a quarter\n"
                "inventory adds, a quarter inventory updates), one server on PostgreSQL\n",
                options.shape.players, steps.c_str(), options.shape.writesPerPlayer);
    // Shows the heading before the slow part starts, even when stdout is a pipe or a file and
    // therefore buffered.
    std::fflush(stdout);
    // Empty when --postgres names a running cluster. Declared ahead of the servers, which live in
    // inner blocks, so the cluster is stopped after them, also when an exception leaves the
    // function.
    std::optional<PgCluster> ownCluster;
    if (options.postgres.empty()) ownCluster.emplace(options.pgCluster, dir / "pg");
    const std::string url = ownCluster ? ownCluster->url() : options.postgres;

    std::vector<StepResult> results;
    // An interrupt keeps further steps from starting; the step under way still prints its figures.
    for (std::size_t step = 0; options.load && step < options.connectionSteps.size() && !interrupted; ++step) {
        RunShape shape = options.shape;
        shape.connections = options.connectionSteps[step];
        const std::string name = std::to_string(shape.connections);
        // Fresh for each step, so that the printed counts belong to that step alone.
        Counters counters;
        CheckTally tally;
        LoadResult load;
        {
            // The block ends the server before the baselines start, so that they do not compete
            // with it for the machine.
            ServerProcess server = makeServer(options, shape.connections, url, "load" + name + "_" + tag, dir / ("server-load-" + name + ".log"));
            server.start();
            // The empty kill plan makes this a plain load run. The key prefix carries the step and
            // the tag, which keeps its idempotency keys apart from those of other runs.
            load = runLoad(server, shape, "load" + name + "-" + tag, {}, counters, failures, tally, interrupted);
            server.stop();
        }
        // The raw baseline on as many connections, up to what PostgreSQL takes besides the
        // server's own: past that more connections only queue.
        RunShape rawShape = shape;
        rawShape.connections = std::min(rawShape.connections, kMostRawConnections);
        // The flag is read again before each baseline. One that is skipped leaves zeros, which the
        // rates and ratios below print as 0. Both use the same shape and seed, so they draw on the
        // same write streams and differ only in the statements around each write.
        const RawResult raw = interrupted ? RawResult{} : runRawPostgres(url, "raw" + name + "_" + tag, rawShape, false, failures);
        const RawResult full = interrupted ? RawResult{} : runRawPostgres(url, "full" + name + "_" + tag, rawShape, true, failures);
        std::printf("\nload run, %d connections\n", shape.connections);
        if (rawShape.connections < shape.connections) {
            std::printf("  (the raw baseline uses %d connections: PostgreSQL takes no more beside the server's)\n", rawShape.connections);
        }
        printLatency("sign-in (server)", load.playersSignedIn, load.signInSeconds, "req/s", load.signIn);
        printLatency("writes (server)", load.writes, load.writeSeconds, "req/s", load.writeLatency);
        printLatency("writes (raw PostgreSQL)", raw.transactions, raw.seconds, "tx/s", raw.latency);
        printLatency("full (raw + server's)", full.transactions, full.seconds, "tx/s", full.latency);
        const double serverRate = load.writeSeconds > 0 ? static_cast<double>(load.writes) / load.writeSeconds : 0;
        const double rawRate = raw.seconds > 0 ? static_cast<double>(raw.transactions) / raw.seconds : 0;
        // The two kinds of ratio are turned opposite ways so that above 1 means a slower server in
        // both: rates are raw over server (30000 over 10000 is 3.00), latencies server over raw
        // (1.5 ms over 0.5 ms is 3.00).
        std::printf("  x_raw %.2f (raw tx/s over server req/s: how many times slower the server is per write);"
                    " p50 x%.2f, p99 x%.2f\n",
                    serverRate > 0 ? rawRate / serverRate : 0.0, raw.latency.p50Ms > 0 ? load.writeLatency.p50Ms / raw.latency.p50Ms : 0.0,
                    raw.latency.p99Ms > 0 ? load.writeLatency.p99Ms / raw.latency.p99Ms : 0.0);
        const double fullRate = full.seconds > 0 ? static_cast<double>(full.transactions) / full.seconds : 0;
        std::printf("  x_full %.2f (the raw writes with the server's own statements, tx/s over server req/s)\n",
                    serverRate > 0 ? fullRate / serverRate : 0.0);
        printCounters(counters);
        printChecks(tally, load.playersSignedIn);
        std::fflush(stdout);
        // Filled by position, so the order must follow the fields of StepResult; several
        // neighbours are plain numbers, and a swap would compile unnoticed.
        results.push_back({shape.connections, serverRate, load.writeLatency, rawShape.connections, rawRate, raw.latency, fullRate, full.latency});
    }

    // Independent of the load steps, so it also runs with --no-load; --kills 0 turns it off.
    if (options.kills > 0 && !interrupted) {
        Counters counters;
        CheckTally tally;
        KillPlan plan;
        // Spreads the kills evenly inside the run, never at its very start or end: two kills fall
        // at 1/3 and 2/3 of the writes, three at 1/4, 1/2 and 3/4. The cast keeps the division
        // from being done in integers.
        for (int k = 1; k <= options.kills; ++k) plan.atProgress.push_back(static_cast<double>(k) / (options.kills + 1));
        plan.down = std::chrono::milliseconds(options.downMs);
        LoadResult load;
        {
            RunShape shape = options.shape;
            shape.connections = options.connectionSteps.front();
            // One server object for the whole run: the kills and restarts happen on it inside
            // runLoad(), and its output goes to a single log.
            ServerProcess server = makeServer(options, shape.connections, url, "kill_" + tag, dir / "server-kill.log");
            server.start();
            load = runLoad(server, shape, "kill-" + tag, plan, counters, failures, tally, interrupted);
            server.stop();
        }
        std::printf("\ndurability run (SIGKILL during the writes, the server started again on the same store)\n");
        printLatency("writes (server)", load.writes, load.writeSeconds, "req/s", load.writeLatency);
        for (const KillReport& kill : load.kills) {
            std::printf("  kill at %3.0f%% of the writes: %lld writes in flight (%d of them found applied, %d not);\n"
                        "    restarted in %.2f s; %d/%d players kept every acknowledged write; all in flight answered %.2f s after\n",
                        kill.atProgress * 100, static_cast<long long>(kill.inFlight), kill.inFlightApplied, kill.inFlightNotApplied,
                        kill.restartSeconds, kill.withinBounds, load.playersSignedIn, kill.recoverSeconds);
        }
        // A run that ended before its kills were due has not tested durability, so it must not
        // pass. An interrupt during this run can end up here too.
        if (static_cast<int>(load.kills.size()) != options.kills) failures.add("not every planned kill happened");
        printCounters(counters);
        printChecks(tally, load.playersSignedIn);
    }

    // Printed before the verdict and also after failures, so the figures are there either way.
    printSummary(results, options);
    // Read once, so the printed number and the returned status agree.
    const auto failed = failures.count();
    if (failed > 0) {
        std::printf("\nFAILED: %lld problems; the first:\n", static_cast<long long>(failed));
        for (const auto& line : failures.first(20)) std::printf("  %s\n", line.c_str());
        std::printf("server logs: %s\n", dir.c_str());
    } else {
        std::printf("\nevery check passed\n");
    }
    return failed > 0 ? 1 : 0;
}

}  // namespace

// Exit status: 0 when every check passed, 1 when one failed, 2 when an exception ended the run.
// For a bad command line or --help, CLI11_PARSE returns from here with a status of its own before
// anything is started.
int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Simulated players against vellum-server on PostgreSQL, next to raw PostgreSQL writes"};
    app.add_option("--server", options.server, "the vellum-server binary")->capture_default_str();
    app.add_option("--pg-cluster", options.pgCluster, "the script that starts and stops a PostgreSQL cluster")->capture_default_str();
    app.add_option("--postgres", options.postgres, "the URL of a running PostgreSQL to use (fresh schemas in it) instead of a cluster of its own");
    app.add_option("--work-dir", options.workDir, "where the cluster and the server logs go (default: a fresh temporary one, removed after a clean run)");
    app.add_option("--players", options.shape.players, "simulated players")->capture_default_str()->check(CLI::Range(1, 1000000));
    // A list on the command line replaces the default steps, and the range is checked for each
    // entry.
    app.add_option("--connections", options.connectionSteps,
                   "client connections (threads), also the raw baseline's (up to 64); several, comma-separated: a load run "
                   "at each, the first the one the others' p99 is compared with and the durability run's")
        ->delimiter(',')->capture_default_str()->check(CLI::Range(1, 4096));
    app.add_option("--writes", options.shape.writesPerPlayer, "writes per player")->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--seed", options.shape.seed, "what the players write")->capture_default_str();
    app.add_option("--kills", options.kills, "SIGKILLs during the durability run (0: no durability run)")->capture_default_str()->check(CLI::Range(0, 100));
    app.add_option("--down-ms", options.downMs, "how long the clients meet a dead server")->capture_default_str()->check(CLI::Range(0, 60000));
    app.add_option("--rate-limit", options.rateLimit, "the server's --rate-limit and --burst")->capture_default_str()->check(CLI::Range(1, 100000000));
    app.add_option("--db-connections", options.dbConnections, "the server's --db-connections")->check(CLI::Range(0, 256));
    app.add_option("--server-threads", options.serverThreads, "the server's --threads (its request threads)")
        ->check(CLI::Range(0, 256));
    bool noLoad = false;
    app.add_flag("--no-load", noLoad, "only the durability run");
    CLI11_PARSE(app, argc, argv);
    options.load = !noLoad;
    // More connections than players would leave some without work: with 100 players, a step of
    // 1024 becomes 100.
    for (int& connections : options.connectionSteps) connections = std::min(connections, options.shape.players);

    // Installed before the directory and the cluster are made, so that from here on an interrupt
    // ends through run() and its destructors instead of killing the process with its children
    // still up.
    std::signal(SIGINT, onInterrupt);
    std::signal(SIGTERM, onInterrupt);
    const bool ownDir = options.workDir.empty();
    // The random tag keeps simultaneous runs out of each other's temporary directory.
    std::filesystem::path dir = ownDir ? std::filesystem::temp_directory_path() / ("vellum-load-" + randomTag()) : std::filesystem::path(options.workDir);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The cluster runs as another user when this runs as root: it must reach its directory.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                          std::filesystem::perms::others_exec, ec);
    int status = 1;
    try {
        // When an exception reaches the handler, unwinding has already destroyed the server and
        // the cluster that run() held.
        status = run(options, dir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_server_load: %s\n", e.what());
        status = 2;
    }
    // After a failure the directory stays, as it holds the server logs. After a clean run only a
    // temporary one is removed, never one given with --work-dir; the cluster inside was already
    // stopped when run() returned.
    if (status != 0) std::printf("kept %s\n", dir.c_str());
    else if (ownDir) std::filesystem::remove_all(dir, ec);
    return status;
}
