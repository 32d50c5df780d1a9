/*
 * Checks what happens when the cached session token can no longer be used: sign-in fails, and the
 * hub's session recovery offers the saved player or starts a new one. Each test signs in, closes
 * the hub, alters session_token on disk and opens a new hub on the same directory. The damaged
 * file must be set aside under another name, and a fresh token must take its place.
 */
#include "ServicesFixture.hpp"

#include "Platform/Services/CloudSave.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/SessionRecovery.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace Vellum::Platform::Testing {
namespace {

class SessionRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setStderrEnabled(false); }
    void TearDown() override {
        hub.reset();
        queue.drain();
        Log::setStderrEnabled(true);
    }

    // Stops short of signing in, unlike a full start, because a failing sign-in is what the tests
    // look at. The old hub is gone and its completions drained before the new one opens the
    // directory.
    void open() {
        hub.reset();
        queue.drain();
        ServiceHubSettings settings;
        settings.syncEveryCommit = false;
        settings.economy = testEconomy();
        hub = std::make_unique<ServiceHub>(dir.path(), queue, std::move(settings));
        auto init = hub->core().initialize({"testers"});
        await(queue, init);
        ASSERT_TRUE(init.succeeded()) << init.errorMessage();
    }

    template <class Task>
    Task run(const Task& task) {
        await(queue, task);
        return task;
    }

    // Gives 0 when the currency is not listed, so a lost balance shows up as a wrong amount.
    std::int64_t gems() {
        auto page = run(hub->balances().getBalances({100, 0}));
        for (const auto& b : page.result().balances) {
            if (b.currencyId == "GEMS") return b.balance;
        }
        return 0;
    }

    // Lists the damaged tokens set aside, known by their prefix; whatever follows it is ignored.
    std::vector<std::string> keptAside() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const auto name = entry.path().filename().string();
            if (name.rfind("session_token.damaged-", 0) == 0) names.push_back(name);
        }
        return names;
    }

    TempDir dir;
    MainThreadQueue queue;
    std::unique_ptr<ServiceHub> hub;
};

TEST_F(SessionRecoveryTest, EachKindOfDamagedTokenOffersTheSavedPlayerWithItsBalances) {
    const auto token = [&] { return dir.path() / "session_token"; };
    // Each step runs while no hub is open, on a token that a successful sign-in has just left
    // behind.
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"cut short", [&] { std::filesystem::resize_file(token(), 20); }},
        {"empty", [&] { std::filesystem::resize_file(token(), 0); }},
        {"garbage", [&] { std::ofstream(token(), std::ios::trunc) << "\x01\xff not a token \xfe"; }},
        {"a directory",
         [&] {
             std::filesystem::remove(token());
             std::filesystem::create_directory(token());
         }},
        {"a FIFO",
         [&] {
             std::filesystem::remove(token());
             // Opening a FIFO to read normally blocks until a writer comes, so a sign-in that
             // simply opened the path would hang; the one-second limit below catches that.
             ASSERT_EQ(::mkfifo(token().c_str(), 0600), 0);
         }},
        {"a symlink",
         [&] {
             // The link leads to the intact token, so the content is good and only the kind of
             // file is wrong.
             std::filesystem::rename(token(), dir.path() / "elsewhere");
             std::filesystem::create_symlink(dir.path() / "elsewhere", token());
         }},
        {"mode 0000", [&] { ::chmod(token().c_str(), 0); }},
    };
    for (const auto& [kind, damage] : damages) {
        SCOPED_TRACE(kind);
        // Each round starts from an empty directory; otherwise earlier players and set-aside files
        // would spoil the counts of 1 below.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        open();
        ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
        const std::string player = hub->auth().playerId();
        ASSERT_TRUE(run(hub->balances().incrementBalance("GEMS", 42)).succeeded());
        ASSERT_TRUE(run(hub->cloudSave().save({{"displayName", std::string("阿喵")}})).succeeded());
        hub.reset();
        damage();

        open();
        ASSERT_TRUE(hub->auth().sessionTokenExists()) << "the start-up would not try the damaged file";
        const auto started = std::chrono::steady_clock::now();
        auto signIn = run(hub->auth().signInAnonymously());
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        ASSERT_FALSE(signIn.succeeded());
        // Obtained from this hub, so it is not used again once open() replaces the hub further
        // down.
        auto* recovery = hub->sessionRecovery();
        ASSERT_NE(recovery, nullptr);
        EXPECT_FALSE(recovery->damagedSessionToken().empty());

        auto saved = run(recovery->findSavedPlayer());
        ASSERT_TRUE(saved.succeeded()) << saved.errorMessage();
        EXPECT_EQ(saved.result().playerId, player);
        EXPECT_EQ(saved.result().displayName, "阿喵");
        EXPECT_EQ(saved.result().players, 1);
        auto continued = run(recovery->continueAsSavedPlayer(player));
        ASSERT_TRUE(continued.succeeded()) << continued.errorMessage();
        EXPECT_EQ(hub->auth().playerId(), player);
        EXPECT_EQ(gems(), 42);
        EXPECT_TRUE(recovery->damagedSessionToken().empty());
        EXPECT_EQ(keptAside().size(), 1u) << "the damaged file is kept, not deleted";

        // The fresh token is cached: the next start signs in as the same player at once.
        open();
        ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
        EXPECT_EQ(hub->auth().playerId(), player);
        struct stat info {};
        // lstat does not follow links, so a symbolic link left in place of the token would fail
        // the regular-file check.
        ASSERT_EQ(::lstat(token().c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // The next round empties the directory, so the hub must be closed by then.
        hub.reset();
    }
}

TEST_F(SessionRecoveryTest, OfSeveralPlayersTheLatestSignedInIsOfferedAndANewOneCanStart) {
    open();
    ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
    const std::string first = hub->auth().playerId();
    // Drops the cached session too, so the next sign-in makes a second player in the same
    // directory.
    hub->auth().signOut(true);
    // Lets the backend finish the sign-out before the next sign-in begins.
    hub->waitForBackend();
    ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
    const std::string second = hub->auth().playerId();
    ASSERT_NE(first, second);
    hub.reset();
    std::ofstream(dir.path() / "session_token", std::ios::trunc) << "garbage";

    open();
    ASSERT_FALSE(run(hub->auth().signInAnonymously()).succeeded());
    auto saved = run(hub->sessionRecovery()->findSavedPlayer());
    EXPECT_EQ(saved.result().playerId, second);
    EXPECT_EQ(saved.result().players, 2);
    ASSERT_TRUE(run(hub->sessionRecovery()->startNewPlayer()).succeeded());
    const std::string third = hub->auth().playerId();
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    // Starting a new player also sets the damaged token aside.
    EXPECT_EQ(keptAside().size(), 1u);
}

TEST_F(SessionRecoveryTest, AnExistingTokenReadableByOthersBecomesOwnerOnly) {
    open();
    ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
    hub.reset();
    ::chmod((dir.path() / "session_token").c_str(), 0644);
    open();
    // A token with mode 0644 is not treated as damaged: sign-in works, and the file ends up as
    // 0600.
    ASSERT_TRUE(run(hub->auth().signInAnonymously()).succeeded());
    struct stat info {};
    ASSERT_EQ(::stat((dir.path() / "session_token").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace Vellum::Platform::Testing
