// A ten-draw's one all-or-nothing operation (one ticket decrement, seven new cats, three
// duplicates' fragments) through the asynchronous service interface, against the same writes
// made as one raw SQLite transaction, in the same run ("x_raw": how many times slower the
// operation is than the bare transaction).

#include "BenchSupport.hpp"

#include "Account/GameEconomy.hpp"
#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Authentication.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/PlayerOperations.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace Vellum::Platform;
using BenchSupport::Clock;
using BenchSupport::ScratchDir;
using BenchSupport::seconds;

// Seven new cats and three duplicates make up the ten draws. Each duplicate brings kFragments, so
// one operation adds 15 fragments and takes 10 tickets.
constexpr int kNewCats = 7;
constexpr int kDuplicates = 3;
constexpr std::int64_t kTickets = 10;
constexpr std::int64_t kFragments = 5;
// Enough tickets for every draw a run makes.
constexpr std::int64_t kStartingTickets = 2'000'000'000;

// Unique for each draw and slot: draw 12, slot 3 gives "d12c3". The letter between the numbers
// keeps draw 1, slot 12 apart from draw 11, slot 2. A repeated id would make the raw insert do
// nothing and so cost less than a real draw.
std::string catId(std::int64_t draw, int slot) { return "d" + std::to_string(draw) + "c" + std::to_string(slot); }

// The draw's writes done by hand, as the backend does them, in one transaction.
class RawDraws {
public:
    // Expects a new file, since the tables are created without checking for old ones. In WAL mode
    // FULL syncs the log at each commit, while NORMAL leaves that to the checkpoints.
    RawDraws(const std::filesystem::path& file, bool sync) : db_(file) {
        db_.exec("PRAGMA journal_mode = WAL");
        db_.exec(sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        db_.exec("CREATE TABLE balances (player_id TEXT NOT NULL, currency_id TEXT NOT NULL,"
                 " balance INTEGER NOT NULL CHECK (balance >= 0), PRIMARY KEY (player_id, currency_id)) WITHOUT ROWID");
        db_.exec("CREATE TABLE inventory (seq INTEGER PRIMARY KEY AUTOINCREMENT, player_id TEXT NOT NULL,"
                 " player_item_id TEXT NOT NULL, definition_id TEXT NOT NULL, instance_data TEXT NOT NULL,"
                 " version INTEGER NOT NULL DEFAULT 1, UNIQUE (player_id, player_item_id))");
        // The tickets must be there before the first draw, because the table's check refuses a
        // balance below zero.
        db_.exec("INSERT INTO balances VALUES ('p', 'SUMMONTICKETS', " + std::to_string(kStartingTickets) + ")");
    }

    // Makes one draw's writes and commits them together. The draw number moves on only after the
    // commit, so the next draw gets fresh cat ids.
    void drawOnce() {
        Embedded::Transaction transaction(db_);
        change("SUMMONTICKETS", -kTickets);
        for (int slot = 0; slot < kNewCats; ++slot) {
            db_.cached("INSERT INTO inventory (player_id, player_item_id, definition_id, instance_data, version)"
                       " VALUES (?1, ?2, ?3, ?4, 1) ON CONFLICT (player_id, player_item_id) DO NOTHING")
                ->bind(1, std::string_view("p"))
                .bind(2, catId(draws_, slot))
                .bind(3, std::string_view("AVAILABLECAT"))
                .bind(4, std::string_view(R"({"level":"1"})"))
                .run();
        }
        // Three separate changes, as in tenDraw, not one of 15: the first draw takes the balance
        // from 0 to 5, 10 and 15.
        for (int slot = 0; slot < kDuplicates; ++slot) change("GENERALFRAGMENTS", kFragments);
        transaction.commit();
        ++draws_;
    }

    // Draws per second of wall time: 5000 draws in 2.5 seconds give 2000. The count must be above
    // zero.
    double rate(int count) {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) drawOnce();
        return count / seconds(Clock::now() - start);
    }

private:
    // Reads the balance and writes back the new total, counting a missing row as zero. It relies
    // on the caller's transaction to keep the read and the write together.
    void change(std::string_view currency, std::int64_t amount) {
        std::int64_t current = 0;
        {
            // The inner block lets go of the read statement before the write starts.
            auto read = db_.cached("SELECT balance FROM balances WHERE player_id = ?1 AND currency_id = ?2");
            read->bind(1, std::string_view("p")).bind(2, currency);
            if (read->step()) current = read->columnInt(0);
        }
        db_.cached("INSERT INTO balances (player_id, currency_id, balance) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = excluded.balance")
            ->bind(1, std::string_view("p"))
            .bind(2, currency)
            .bind(3, current + amount)
            .run();
    }

    Embedded::SqliteConnection db_;
    std::int64_t draws_ = 0;
};

// Starts the services on a scratch directory, signs in a player and hands out the tickets.
// Completions arrive through the queue, so each wait has to drain it; a failure throws, and the
// benchmark never runs on a half-started hub.
struct SignedInHub {
    explicit SignedInHub(bool sync) {
        Log::setStderrEnabled(false);
        ServiceHubSettings settings = Vellum::GameServiceSettings();
        settings.syncEveryCommit = sync;
        hub = std::make_unique<ServiceHub>(dir.path(), queue, settings);
        auto init = hub->core().initialize({"testers"});
        while (!init.IsCompleted()) queue.drain();
        auto signIn = hub->auth().signInAnonymously();
        while (!signIn.IsCompleted()) queue.drain();
        if (!init.succeeded() || !signIn.succeeded()) throw std::runtime_error("services did not start");
        auto tickets = hub->balances().incrementBalance("SUMMONTICKETS", kStartingTickets);
        while (!tickets.IsCompleted()) queue.drain();
        if (!tickets.succeeded()) throw std::runtime_error("no tickets: " + tickets.errorMessage());
    }
    ~SignedInHub() {
        // The hub goes first, then whatever it left in the queue is run while the queue still
        // exists.
        hub.reset();
        queue.drain();
    }
    // Members are destroyed in reverse order, so the directory is declared first and removed last,
    // after the hub and the queue that use it.
    ScratchDir dir;
    MainThreadQueue queue;
    std::unique_ptr<ServiceHub> hub;
};

// The same writes as RawDraws::drawOnce, so a change to one belongs in the other too. The draw
// number must be new each time to give new item ids.
PlayerOperation tenDraw(std::int64_t draw) {
    PlayerOperation operation("Summon: ten-draw");
    operation.decrement("SUMMONTICKETS", kTickets);
    for (int slot = 0; slot < kNewCats; ++slot) operation.addItem("AVAILABLECAT", catId(draw, slot), {{"level", "1"}});
    for (int slot = 0; slot < kDuplicates; ++slot) operation.increment("GENERALFRAGMENTS", kFragments);
    return operation;
}

void BM_RawTenDrawTransaction(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    // Declared before the database so that the connection is closed before its directory is
    // removed.
    ScratchDir dir;
    RawDraws raw(dir.path() / "raw.db", sync);
    for (auto _ : state) raw.drawOnce();
    state.SetItemsProcessed(state.iterations());
}

// One ten-draw at a time, its completion awaited by draining the queue as frames would; then
// as many raw transactions in the same run.
void BM_TenDrawOperation(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    SignedInHub services(sync);
    auto& operations = services.hub->operations();
    std::int64_t draw = 0;
    // Timed by hand around the whole loop, because the rate is needed below for the comparison
    // with the raw draws.
    const auto begin = Clock::now();
    for (auto _ : state) {
        auto task = operations.apply(tenDraw(draw++));
        while (!task.IsCompleted()) services.queue.drain();
        if (!task.succeeded()) state.SkipWithError(task.errorMessage().c_str());
    }
    const double rate = state.iterations() / seconds(Clock::now() - begin);
    state.SetItemsProcessed(state.iterations());

    ScratchDir dir;
    RawDraws raw(dir.path() / "raw.db", sync);
    // As many raw draws as operations, but no more than 5000, which limits the untimed work after
    // a long run.
    const double rawRate = raw.rate(static_cast<int>(std::min<std::int64_t>(state.iterations(), 5000)));
    state.counters["raw_per_s"] = rawRate;
    // Both are rates, so the raw one goes on top: 2000 raw draws against 500 operations per second
    // give 4.
    state.counters["x_raw"] = rawRate / rate;
}

// Argument: 1 flushes every commit to the disk (the game's default), 0 leaves it to the OS.
BENCHMARK(BM_RawTenDrawTransaction)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime();
// Wall time is used because this thread's CPU time would leave out waits for the disk.
BENCHMARK(BM_TenDrawOperation)->ArgName("sync")->Arg(1)->Arg(0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
