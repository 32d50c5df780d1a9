/*
 * Drives a ServiceHub through initialisation, injected faults and the opening of its database. A
 * call is worked on by the backend, and its answer then waits in the main-thread queue, so a task
 * completes only when the queue is drained. The CoreTest cases run against both backends, while
 * the embedded ones prepare or inspect services.db themselves, before the hub opens it or after it
 * is gone.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/Embedded/Schema.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/ServiceFaults.hpp"

#include <fstream>

namespace Vellum::Platform::Testing {
namespace {

using CoreTest = OnBothBackends<>;
using EmbeddedCoreTest = ServicesTest;

TEST_P(CoreTest, CompletionsArriveOnlyWhenTheQueueIsDrainedAndContinuationsRunThere) {
    open();
    auto task = hub->core().initialize({"testers"});
    EXPECT_EQ(hub->core().state(), ServicesState::Initializing);
    bool continued = false;
    task.then([&](const ServiceTask<void>& done) { continued = done.succeeded(); });
    // This waits for the work, not for the answer: delivery is left to the drain below.
    hub->waitForBackend();
    EXPECT_FALSE(task.IsCompleted());  // finished on the worker, not yet delivered
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_TRUE(task.succeeded());
    EXPECT_TRUE(continued);
    EXPECT_EQ(hub->core().state(), ServicesState::Initialized);
    EXPECT_EQ(hub->core().environmentName(), "testers");

    auto twice = hub->core().initialize({"testers"});
    auto otherEnvironment = hub->core().initialize({"production"});
    auto badName = hub->core().initialize({"../x"});
    // Only the last call is awaited, so the two made before it must have been answered by then as
    // well. Repeating the same environment succeeds, and neither refused name disturbs the
    // initialised state.
    run(badName);
    EXPECT_TRUE(twice.succeeded());
    EXPECT_EQ(otherEnvironment.errorCode(), ServiceErrorCode::InvalidArgument);
    EXPECT_EQ(badName.errorCode(), ServiceErrorCode::InvalidArgument);
    EXPECT_EQ(hub->core().state(), ServicesState::Initialized);
}

TEST_P(CoreTest, InjectedLatencyAndFailuresApplyPerCallKind) {
    start();
    auto& faults = hub->faults();
    // The latency is counted in frames, one for each drain of the queue.
    faults.setLatency(CallKind::IncrementBalance, 5);
    faults.failNext(CallKind::DecrementBalance, 2, "backend offline", ServiceErrorCode::Unavailable);

    EXPECT_EQ(hub->pendingCalls(), 0);
    auto slow = hub->balances().incrementBalance("GEMS", 10);
    auto fast = hub->balances().getBalances();
    EXPECT_EQ(hub->pendingCalls(), 2);
    hub->waitForBackend();
    EXPECT_EQ(hub->pendingCalls(), 2);  // done on the worker, not yet answered on the main thread
    queue.drain();
    EXPECT_TRUE(fast.IsCompleted());
    EXPECT_EQ(hub->pendingCalls(), 1);  // the slow answer is held back, so its call still counts
    // The 1 is the drain above, and await adds the drains it still needs.
    const int slowFrames = 1 + await(queue, slow);
    EXPECT_EQ(slowFrames, 6);  // the frame it was due, plus five held back
    EXPECT_TRUE(slow.succeeded());
    EXPECT_EQ(hub->pendingCalls(), 0);

    auto first = hub->balances().decrementBalance("GEMS", 1);
    auto second = hub->balances().decrementBalance("GEMS", 1);
    auto third = hub->balances().decrementBalance("GEMS", 1);
    run(third);
    EXPECT_EQ(hub->pendingCalls(), 0);  // failed calls count until they complete, too
    EXPECT_EQ(first.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_EQ(second.errorMessage(), "backend offline");
    ASSERT_TRUE(third.succeeded());
    // The slow increment brought 10 gems, and only the third decrement took one: 10 - 1 = 9.
    EXPECT_EQ(third.result().balance, 9);  // the failed calls did nothing

    faults.failNext(CallKind::GetBalances, 1, "lost");  // the default code says it was injected
    auto lost = hub->balances().getBalances();
    run(lost);
    EXPECT_EQ(lost.errorCode(), ServiceErrorCode::Injected);

    faults.clear();
    auto plain = hub->balances().incrementBalance("GEMS", 1);
    hub->waitForBackend();
    // The five frames of latency set on this kind of call are gone too, so the first drain
    // delivers it.
    EXPECT_EQ(await(queue, plain), 1);
}

TEST_F(EmbeddedCoreTest, ADamagedDatabaseFailsInitialisationAndIsLeftUntouched) {
    // An SQLite file starts with a fixed header text, which these bytes lack, so it cannot be
    // opened as a database.
    const std::string garbage(8192, '\x5a');
    {
        std::ofstream out(dir.path() / "services.db", std::ios::binary);
        out << garbage;
    }
    open();
    LogCapture log;
    auto task = hub->core().initialize({"testers"});
    run(task);
    EXPECT_EQ(task.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_EQ(hub->core().state(), ServicesState::Failed);
    EXPECT_TRUE(log.containsError("Services: initialisation failed"));
    auto signIn = hub->auth().signInAnonymously();
    run(signIn);
    EXPECT_EQ(signIn.errorCode(), ServiceErrorCode::NotInitialized);
    // The hub has to let go of the file before its bytes are compared.
    hub.reset();
    std::ifstream in(dir.path() / "services.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST_F(EmbeddedCoreTest, AnOlderDatabaseIsMigratedKeepingItsDataAndANewerOneIsRefused) {
    const auto path = dir.path() / "services.db";
    {
        Embedded::SqliteConnection db(path);
        // Stopping the migration at version 1 makes an old database. The rows below are given by
        // position, so they must fit the tables as they were in that version.
        ASSERT_EQ(Embedded::migrateSchema(db, 1), 1);
        db.exec("INSERT INTO players VALUES ('p1', 'testers', 0);"
                "INSERT INTO balances VALUES ('p1', 'GEMS', 42);");
    }
    open();
    initialize();
    // Ends the hub, so that the test's own connection has the file to itself.
    hub.reset();
    {
        Embedded::SqliteConnection db(path);
        EXPECT_EQ(Embedded::schemaVersion(db), Embedded::latestSchemaVersion());
        auto gems = db.prepare("SELECT balance FROM balances WHERE player_id = 'p1'");
        ASSERT_TRUE(gems.step());
        EXPECT_EQ(gems.columnInt(0), 42);
        // SQLite keeps user_version in the file for the application's use. 99 is above the latest
        // schema version, so the next start has to refuse the file.
        db.exec("PRAGMA user_version = 99");
    }
    open();
    auto task = hub->core().initialize({"testers"});
    run(task);
    EXPECT_EQ(task.errorCode(), ServiceErrorCode::Unavailable);
    EXPECT_NE(task.errorMessage().find("newer than this build"), std::string::npos) << task.errorMessage();
}

INSTANTIATE_TEST_SUITE_P(Backends, CoreTest, bothBackends(), backendName);

}  // namespace
}  // namespace Vellum::Platform::Testing
