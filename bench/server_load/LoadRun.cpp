/*
 * Takes one thread per connection through sign-in, writes and final checks, while the calling
 * thread watches the server, kills and restarts it at the planned points and times the phases. A
 * barrier shared by the workers and the calling thread separates the phases; the calling thread
 * polls counters before it arrives there, so it can notice a dead server while it waits. Each
 * player belongs to one worker, and the calling thread drives players itself only between a
 * restart and the release of the gate. Failures are collected instead of ending the run, and a
 * shared flag makes the calls give up.
 */
#include "LoadRun.hpp"

#include "PlayerDriver.hpp"

#include <barrier>
#include <exception>
#include <memory>
#include <thread>

namespace LoadBench {

namespace {

constexpr const char* kHost = "127.0.0.1";

// A thread's phase; what it throws is a failure of the run, and the thread goes on to the next.
template <typename Phase>
void guarded(Failures& failures, Phase&& phase) {
    // An exception leaving a thread's function would end the whole process, and a thread that
    // skipped a barrier would leave the others waiting there.
    try {
        phase();
    } catch (const std::exception& e) {
        failures.add(std::string("a client thread stopped: ") + e.what());
    }
}

// Kills the server, lets the clients fail for a while, holds them, starts the server again,
// compares what it kept with what the players were told, and lets the clients go.
KillReport killAndRestart(ServerProcess& server, std::vector<Player>& players, Gate& gate, Counters& counters,
                          Failures& failures, std::chrono::milliseconds down) {
    KillReport report;
    // The workers' connections were made for this port, so the new process has to take the same
    // one.
    const int port = server.port();
    server.kill();
    // The gate is open meanwhile, so unanswered calls go on retrying against the dead port; once
    // it is held, a call that gets no answer parks.
    std::this_thread::sleep_for(down);
    gate.hold();
    if (!gate.waitUntilAllStill(std::chrono::seconds(60))) failures.add("the clients did not all stop within 60 s of the kill");
    // A call counts here from its first unanswered or 5xx attempt until it settles, so with the
    // workers still this is the number of calls the kill left undecided.
    report.inFlight = counters.inDoubtNow.load();

    const auto restart = Clock::now();
    try {
        server.start(port);
    } catch (const std::exception& e) {
        // The clients give up on their own once their retries run out.
        failures.add(std::string("restarting the server: ") + e.what());
        // Parked workers would otherwise wait for good. The report keeps its zeros for what was
        // not measured.
        gate.release();
        return report;
    }
    report.restartSeconds = secondsBetween(restart, Clock::now());

    {
        // Its own connection, closed before the clients go on: a kept-alive idle one would hold
        // one of the server's request threads.
        Gate neverHeld(0);
        // Separate counters and a gate that is never held keep the checks' own calls out of the
        // run's figures; failures still go to the shared list.
        Counters checkCounters;
        DriverContext context{neverHeld, checkCounters, failures};
        ServerApi api(kHost, server.port());
        PlayerDriver driver(api, context);
        CheckTally tally;
        for (Player& player : players) {
            if (!player.accessToken.empty()) checkAfterRestart(driver, player, failures, tally);
        }
        report.withinBounds = tally.withinBounds;
        report.inFlightApplied = tally.inFlightApplied;
        report.inFlightNotApplied = tally.inFlightNotApplied;
    }

    const auto released = Clock::now();
    gate.release();
    // The count falls as repeated calls are answered or given up, so an abandoned run ends this
    // wait too.
    while (counters.inDoubtNow.load() > 0 && secondsBetween(released, Clock::now()) < 120)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    report.recoverSeconds = secondsBetween(released, Clock::now());
    if (counters.inDoubtNow.load() > 0) failures.add("writes in flight at the kill still unanswered 120 s after the restart");
    return report;
}

}  // namespace

LoadResult runLoad(ServerProcess& server, const RunShape& shape, const std::string& keyPrefix, const KillPlan& kills,
                   Counters& counters, Failures& failures, CheckTally& tally, const std::atomic<bool>& interrupted) {
    LoadResult result;
    std::vector<Player> players;
    // The workers keep pointers into this vector, so it is filled before they start and not
    // resized afterwards.
    players.reserve(static_cast<std::size_t>(shape.players));
    for (int p = 0; p < shape.players; ++p) players.emplace_back(p, OpStream(shape.seed, p, keyPrefix));

    const auto connections = static_cast<std::size_t>(shape.connections);
    Gate gate(shape.connections);
    DriverContext context{gate, counters, failures};
    std::vector<std::vector<double>> signInLatencies(connections);
    std::vector<std::vector<double>> writeLatencies(connections);
    std::atomic<std::int64_t> progress{0};
    std::atomic<int> signInsDone{0};
    std::atomic<int> writersDone{0};
    // One place more than there are workers, for the calling thread.
    std::barrier sync(shape.connections + 1);

    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            ServerApi api(kHost, server.port());
            PlayerDriver driver(api, context);
            std::vector<Player*> share;
            // With 4 connections and 10 players, worker 1 gets players 1, 5 and 9; no two workers
            // share a player.
            for (std::size_t p = t; p < players.size(); p += connections) share.push_back(&players[p]);
            guarded(failures, [&] {
                for (Player* player : share) driver.signIn(*player, signInLatencies[t]);
            });
            ++signInsDone;
            sync.arrive_and_wait();
            guarded(failures, [&] {
                for (int round = 0; round < shape.writesPerPlayer; ++round) {
                    for (Player* player : share) {
                        if (player->accessToken.empty()) continue;
                        driver.write(*player, writeLatencies[t]);
                        // Counts writes that have ended, refused ones included, because the kill
                        // points need only the pace of the run.
                        ++progress;
                    }
                }
            });
            // This worker makes no more writes, so the gate must count it as still, or a later
            // hold would wait out its timeout.
            gate.finished();
            ++writersDone;
            sync.arrive_and_wait();
            guarded(failures, [&] {
                for (Player* player : share) {
                    if (!player->accessToken.empty() && !context.abandoned) checkAfterRun(driver, *player, failures, tally);
                }
            });
        });
    }

    // The server ending by itself, or the run being interrupted, gives the run up.
    auto watch = [&] {
        std::string how;
        // A kill made by this thread leaves no process to ask about, so a planned kill is not
        // reported here; the flag keeps it to one failure.
        if (!context.abandoned && server.exited(how)) {
            failures.add("vellum-server ended by itself during the run (" + how + ")");
            context.abandoned = true;
        }
        if (interrupted && !context.abandoned) {
            failures.add("interrupted");
            context.abandoned = true;
        }
    };
    const auto start = Clock::now();
    while (signInsDone.load() < shape.connections) {
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sync.arrive_and_wait();
    const auto signedIn = Clock::now();
    for (const Player& player : players) result.playersSignedIn += player.accessToken.empty() ? 0 : 1;
    const auto total = static_cast<std::int64_t>(result.playersSignedIn) * shape.writesPerPlayer;
    for (double at : kills.atProgress) {
        // With 200 players signed in and 50 writes each, 0.25 gives a target of 2500. A target
        // already passed is acted on at once.
        const auto target = static_cast<std::int64_t>(at * static_cast<double>(total));
        while (progress.load() < target && writersDone.load() < shape.connections && !context.abandoned) {
            watch();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Too late (nobody is writing any more), or nothing left to test.
        if (writersDone.load() == shape.connections || context.abandoned) break;
        KillReport report = killAndRestart(server, players, gate, counters, failures, kills.down);
        report.atProgress = at;
        result.kills.push_back(report);
    }
    while (writersDone.load() < shape.connections) {
        watch();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    sync.arrive_and_wait();
    const auto written = Clock::now();
    const std::int64_t writes = counters.acknowledged.load();
    for (auto& thread : threads) thread.join();
    const auto checked = Clock::now();

    std::vector<double> all;
    for (auto& part : signInLatencies) all.insert(all.end(), part.begin(), part.end());
    result.signIn = summarize(all);
    // The list is used for both summaries, so sign-in times have to go before write times come in.
    all.clear();
    for (auto& part : writeLatencies) all.insert(all.end(), part.begin(), part.end());
    result.writeLatency = summarize(all);
    result.writes = writes;
    result.signInSeconds = secondsBetween(start, signedIn);
    result.writeSeconds = secondsBetween(signedIn, written);
    result.checkSeconds = secondsBetween(written, checked);
    return result;
}

}  // namespace LoadBench
