// Balance increments through the asynchronous service interface against the same writes
// made directly on SQLite, in the same run. Each service row also carries the ratio to a
// raw baseline of the same number of writes measured right after it ("x_raw": how many
// times slower the service path is).

#include "BenchSupport.hpp"

#include "Account/GameEconomy.hpp"
#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Vellum::Platform;
using Vellum::GameServiceSettings;
using BenchSupport::Clock;
using BenchSupport::ScratchDir;
using BenchSupport::seconds;

// Writes of one increment, done the way the backend does them, each its own transaction.
class RawIncrements {
public:
    RawIncrements(const std::filesystem::path& file, bool sync) : db_(file) {
        db_.exec("PRAGMA journal_mode = WAL");
        // In WAL mode FULL syncs the log at each commit, while NORMAL leaves the syncing to
        // checkpoints, so this choice decides whether an increment pays for a disk flush.
        db_.exec(sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        db_.exec("CREATE TABLE IF NOT EXISTS balances (player_id TEXT NOT NULL, currency_id TEXT NOT NULL,"
                 " balance INTEGER NOT NULL CHECK (balance >= 0), PRIMARY KEY (player_id, currency_id)) WITHOUT ROWID");
    }
    // Reads the balance, adds one and writes it back inside one transaction. A missing row counts
    // as 0: the first call inserts 1, the second reads 1 and updates the row to 2.
    void incrementOnce() {
        Embedded::Transaction transaction(db_);
        std::int64_t current = 0;
        {
            auto read = db_.cached("SELECT balance FROM balances WHERE player_id = ?1 AND currency_id = ?2");
            read->bind(1, std::string_view("p")).bind(2, std::string_view("COOKIES"));
            if (read->step()) current = read->columnInt(0);
        }
        // `excluded.balance` is the value bound as ?3, so on a conflict the row takes the already
        // computed sum; SQL adds nothing itself.
        db_.cached("INSERT INTO balances (player_id, currency_id, balance) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = excluded.balance")
            ->bind(1, std::string_view("p"))
            .bind(2, std::string_view("COOKIES"))
            .bind(3, current + 1)
            .run();
        transaction.commit();
    }
    // Increments per second over `count` writes.
    double rate(int count) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) incrementOnce();
        return count / seconds(Clock::now() - start);
    }

private:
    Embedded::SqliteConnection db_;
};

// A signed-in hub over a scratch directory.
struct SignedInHub {
    // Sign-in starts only once initialization has completed. The waits drain `queue` on this
    // thread, and both results are checked together at the end.
    explicit SignedInHub(bool sync) {
        Log::setStderrEnabled(false);
        ServiceHubSettings settings = GameServiceSettings();
        settings.syncEveryCommit = sync;
        hub = std::make_unique<ServiceHub>(dir.path(), queue, settings);
        auto init = hub->core().initialize({"testers"});
        while (!init.IsCompleted()) queue.drain();
        auto signIn = hub->auth().signInAnonymously();
        while (!signIn.IsCompleted()) queue.drain();
        if (!init.succeeded() || !signIn.succeeded()) throw std::runtime_error("services did not start");
    }
    // The hub goes first, while the queue it was given still exists; the drain then runs whatever
    // is left in the queue.
    ~SignedInHub() {
        hub.reset();
        queue.drain();
    }
    // Members are destroyed in reverse order, so the directory and the queue outlive the hub even
    // when the constructor throws and the destructor body does not run.
    ScratchDir dir;
    MainThreadQueue queue;
    std::unique_ptr<ServiceHub> hub;
};

// Sorts the caller's samples in place, so their order in time is lost. With no samples it sets no
// counters, as `size() - 1` would wrap around.
void reportLatency(benchmark::State& state, std::vector<double>& latencies) {
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    // The index is rounded down, without interpolation: for 1,000 samples p50 reads index 499
    // (from 499.5) and p99 index 989 (from 989.01).
    auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * (latencies.size() - 1))]; };
    state.counters["p50_us"] = at(0.50) * 1e6;
    state.counters["p99_us"] = at(0.99) * 1e6;
}

// Runs the baseline on a fresh database with the same sync setting. Callers compute `serviceRate`
// first, so this time stays out of it.
void reportAgainstRaw(benchmark::State& state, double serviceRate, bool sync, int writes) {
    ScratchDir dir;
    RawIncrements raw(dir.path() / "raw.db", sync);
    // The cap bounds the time a long run spends here; rates are per second, so they still compare
    // when fewer raw writes are made.
    const double rawRate = raw.rate(std::min(writes, 20000));
    state.counters["raw_per_s"] = rawRate;
    // For example, 50,000 raw writes per second against 10,000 through the service gives 5.
    state.counters["x_raw"] = rawRate / serviceRate;
}

void BM_RawSqliteIncrement(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    ScratchDir dir;
    // Declared after `dir`, so the connection closes before the directory object is destroyed.
    RawIncrements raw(dir.path() / "raw.db", sync);
    for (auto _ : state) raw.incrementOnce();
    state.SetItemsProcessed(state.iterations());
}

// One increment at a time, its completion awaited by draining the queue as frames would.
void BM_ServiceIncrementPerFrame(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    SignedInHub services(sync);
    auto& balances = services.hub->balances();
    std::vector<double> latencies;
    // Keeps the vector from reallocating inside the timed loop for the first 100,000 samples.
    latencies.reserve(100000);
    const auto begin = Clock::now();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto task = balances.incrementBalance("COOKIES", 1);
        while (!task.IsCompleted()) services.queue.drain();
        latencies.push_back(seconds(Clock::now() - start));
        if (!task.succeeded()) state.SkipWithError(task.errorMessage().c_str());
    }
    const double rate = state.iterations() / seconds(Clock::now() - begin);
    state.SetItemsProcessed(state.iterations());
    reportLatency(state, latencies);
    reportAgainstRaw(state, rate, sync, static_cast<int>(state.iterations()));
}

// 1,000 increments in flight at once, then every completion drained.
void BM_ServiceIncrementBurst(benchmark::State& state) {
    constexpr int kBurst = 1000;
    const bool sync = state.range(0) != 0;
    SignedInHub services(sync);
    auto& balances = services.hub->balances();
    // Declared before `tasks` because the completion callbacks hold a reference to it.
    std::vector<double> latencies;
    std::vector<ServiceTask<PlayerBalance>> tasks;
    tasks.reserve(kBurst);
    const auto begin = Clock::now();
    for (auto _ : state) {
        tasks.clear();
        // One start time serves the whole burst, so a latency includes the wait behind earlier
        // increments, not just that increment's own work.
        const auto start = Clock::now();
        for (int i = 0; i < kBurst; ++i) {
            tasks.push_back(balances.incrementBalance("COOKIES", 1));
            tasks.back().then([&latencies, start](const ServiceTask<PlayerBalance>&) {
                latencies.push_back(seconds(Clock::now() - start));
            });
        }
        while (!tasks.back().IsCompleted()) services.queue.drain();
    }
    // An iteration is 1,000 increments, so the count is scaled to give increments per second, the
    // unit of the raw rate.
    const double rate = state.iterations() * kBurst / seconds(Clock::now() - begin);
    state.SetItemsProcessed(state.iterations() * kBurst);
    reportLatency(state, latencies);
    // Three bursts ask for 3,000 raw writes; from 20 bursts on, the cap of 20,000 applies.
    reportAgainstRaw(state, rate, sync, static_cast<int>(state.iterations() * kBurst));
}

// Argument: 1 flushes every commit to the disk (the game's default), 0 leaves it to the OS.
BENCHMARK(BM_RawSqliteIncrement)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime();
// Wall time is what counts here, since CPU time would miss the waits for the disk.
BENCHMARK(BM_ServiceIncrementPerFrame)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime();
BENCHMARK(BM_ServiceIncrementBurst)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
