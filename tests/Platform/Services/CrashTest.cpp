/*
 * Tests durability of the embedded database when a process dies without warning. The first test
 * forks a child that increments a balance and reports each finished increment through a pipe; the
 * parent kills it, reopens the same directory and compares the balance with the last report. The
 * second checks that a pause or a quiet period moves the data from the write-ahead log into the
 * database file, by opening a copy of that file without its log.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace Vellum::Platform::Testing {
namespace {

// Must stay well above kKillAfter, so the child still has work left when the signal arrives. The
// parent asserts this after the kill.
constexpr int kIncrements = 2000;
constexpr std::uint32_t kKillAfter = 600;

// The child: one increment of "COOKIES" after another, each awaited frame by frame, and
// every completion reported through the pipe. Never returns.
[[noreturn]] void incrementUntilKilled(const std::filesystem::path& dir, int reportFd) {
    Log::setStderrEnabled(false);
    MainThreadQueue queue;
    ServiceHubSettings settings;  // the durable default settings
    settings.economy = testEconomy();
    ServiceHub hub(dir, queue, settings);
    auto init = hub.core().initialize({"testers"});
    while (!init.IsCompleted()) queue.drain();
    auto signIn = hub.auth().signInAnonymously();
    while (!signIn.IsCompleted()) queue.drain();
    // _exit skips destructors, exit handlers and stdio buffers inherited from the parent. The
    // codes tell the stages apart: 2 for setup, 3 for an increment, 4 for the pipe.
    if (!init.succeeded() || !signIn.succeeded()) ::_exit(2);
    // Counting from 1 makes each report equal the balance the player has at that point.
    for (std::uint32_t done = 1; done <= kIncrements; ++done) {
        auto task = hub.balances().incrementBalance("COOKIES", 1);
        while (!task.IsCompleted()) queue.drain();
        if (!task.succeeded()) ::_exit(3);
        // The report goes out only after the task succeeded, so the parent never hears of an
        // increment that was not acknowledged. Four bytes are below the size up to which pipe
        // writes are atomic, so a report is not torn by the kill.
        if (::write(reportFd, &done, sizeof done) != sizeof done) ::_exit(4);
    }
    ::_exit(0);
}

// Reads one report; false at the end of the pipe.
bool readReport(int fd, std::uint32_t& value) {
    // read may return fewer bytes than asked for, so the parts are gathered until the value is
    // full. An interrupted call is repeated. On false the value may be partly overwritten, so
    // callers use it only on true.
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&value);
    while (got < sizeof value) {
        const ssize_t n = ::read(fd, bytes + got, sizeof value - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

TEST(ServicesCrashTest, AKilledWriterLosesNoReportedIncrementAndLeavesAnIntactDatabase) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The fork comes before this test opens a hub: an SQLite connection must not be carried into a
    // child process, and other threads do not survive a fork.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        incrementUntilKilled(dir.path(), fds[1]);
    }
    ::close(fds[1]);

    // With the parent's write end closed, the child holds the last one, so its death ends the
    // pipe. Otherwise the loop that empties the pipe would wait for ever.
    std::uint32_t reported = 0;
    std::uint32_t value = 0;
    while (reported < kKillAfter && readReport(fds[0], value)) reported = value;
    ASSERT_EQ(reported, kKillAfter) << "the child stopped early";
    // SIGKILL cannot be caught, so the child gets no chance to close its database or checkpoint
    // it.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    while (readReport(fds[0], value)) reported = value;  // reports already in the pipe
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed part-way";
    ASSERT_LT(reported, static_cast<std::uint32_t>(kIncrements));

    {
        Log::setStderrEnabled(false);
        MainThreadQueue queue;
        ServiceHubSettings settings;
        settings.economy = testEconomy();
        ServiceHub hub(dir.path(), queue, settings);
        auto init = hub.core().initialize({"testers"});
        await(queue, init);
        ASSERT_TRUE(init.succeeded()) << init.errorMessage();
        auto signIn = hub.auth().signInAnonymously();  // the child's cached player
        await(queue, signIn);
        ASSERT_TRUE(signIn.succeeded()) << signIn.errorMessage();
        auto page = hub.balances().getBalances({2, 0});
        await(queue, page);
        ASSERT_TRUE(page.succeeded()) << page.errorMessage();
        const std::int64_t cookies = page.result().balances.at(1).balance;
        // The child may die after an increment was stored but before its report was written. With
        // a last report of 612 the balance is therefore 612 or 613; it awaits each increment
        // before the next, so no further one can be under way.
        EXPECT_TRUE(cookies == reported || cookies == reported + 1)
            << "balance " << cookies << " after " << reported << " reported increments";
        Log::setStderrEnabled(true);
    }
    // The scope above has closed the hub. integrity_check answers with the single row "ok" when it
    // finds no damage.
    Embedded::SqliteConnection db(dir.path() / "services.db");
    auto check = db.prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.step());
    EXPECT_EQ(check.columnText(0), "ok");
}

using CheckpointTest = ServicesTest;

// The players the database file holds by itself, as a killed game would leave it if its
// write-ahead log were lost with it.
std::int64_t playersInTheFileAlone(const std::filesystem::path& dataDir) {
    // Copying services.db without its -wal file leaves out whatever has not been checkpointed.
    // Working on the copy also keeps this connection from touching the live database.
    TempDir copy;
    std::filesystem::copy_file(dataDir / "services.db", copy.path() / "services.db");
    Embedded::SqliteConnection db(copy.path() / "services.db");
    // Before the first checkpoint even the table may exist only in the log, and selecting from it
    // would throw; that counts as zero players.
    auto schema = db.prepare("SELECT count(*) FROM sqlite_master WHERE name = 'players'");
    if (!schema.step() || schema.columnInt(0) == 0) return 0;
    auto players = db.prepare("SELECT count(*) FROM players");
    return players.step() ? players.columnInt(0) : 0;
}

TEST_F(CheckpointTest, TheDatabaseFileItselfHoldsThePlayerAfterAPauseOrAQuietMoment) {
    struct Case {
        const char* what;
        double quietSeconds;
        bool pause;
    };
    // 3600 seconds keep the quiet timer out of the pause case, so only the explicit checkpoint can
    // move the data. 0.05 seconds let the timer act almost at once in the other.
    const Case cases[] = {
        {"the app pauses", 3600, true},
        {"a quiet moment after the writes", 0.05, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        ServiceHubSettings settings;
        settings.quietCheckpointSeconds = c.quietSeconds;
        ASSERT_FALSE(start(settings).empty());
        for (int i = 0; i < 5; ++i) run(hub->balances().incrementBalance("COOKIES", 1));
        hub->waitForBackend();
        if (c.pause) {
            // Not after every write: a burst of them waits for one checkpoint.
            EXPECT_EQ(playersInTheFileAlone(dir.path()), 0);
            hub->checkpoint();
            hub->waitForBackend();
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // A copy taken while the checkpoint writes the file can be torn: that is "not yet".
            const auto copied = [&]() -> std::int64_t {
                try {
                    return playersInTheFileAlone(dir.path());
                } catch (const std::exception&) {
                    return 0;
                }
            };
            // Polls every 20 ms and gives up after 10 seconds, so a checkpoint that never comes
            // ends in the failed expectation below, not in a hang.
            while (copied() == 0 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            hub->waitForBackend();  // the checkpoint has finished writing
        }
        EXPECT_EQ(playersInTheFileAlone(dir.path()), 1);
        // The log must be cut to zero bytes. An ordinary SQLite checkpoint leaves the file at its
        // size for reuse, so this shows that a truncating one ran.
        EXPECT_EQ(std::filesystem::file_size(dir.path() / "services.db-wal"), 0u);
    }
}

}  // namespace
}  // namespace Vellum::Platform::Testing
