/*
 * Checks transfer codes end to end against a real server process started by each test. The first
 * device signs up and makes a code, and its dump supplies the code and the player to compare with.
 * Other data directories then act as further devices using that code, so the plays must follow
 * this order. One test covers a successful transfer and a used code; the other injects a failed
 * sign-in call and checks that a retry succeeds. Global state is reset between devices because
 * they share one process.
 */
#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServerProcess.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

using Platform::Testing::ServerProcess;

// The name must match an entry of the dump's object list exactly. A dump without that list throws,
// so it cannot pass as "not shown".
bool shows(const nlohmann::json& dump, const char* object) {
    const auto objects = dump["objects"].get<std::vector<std::string>>();
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// Two devices against one vellum-server (PostgreSQL from VELLUM_TEST_POSTGRES, else SQLite): the
// first signs up, plays and makes a transfer code on the settings screen; the second signs in
// with it and is the same player; a third finds the code used.
TEST(RunnerTransferCode, ASecondDataDirectoryTakesThePlayerOverWithTheSettingsScreensCode) {
    // The skip comes before any setup, so a build without the server leaves global state and the
    // log setting as they were.
    if (!Platform::Testing::serverBinaryBuilt()) GTEST_SKIP() << "this build has no vellum-server";
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const auto postgres = Platform::Testing::testPostgresUrl();
    // With PostgreSQL the test gets a fresh schema, so earlier data cannot interfere. With SQLite
    // the database is a new file in the temporary directory and the schema name is left empty.
    ServerProcess server(postgres ? *postgres : "sqlite:" + (dir.path() / "server.db").string(),
                         postgres ? Platform::Testing::freshSchemaName() : std::string(), dir.path());
    ASSERT_TRUE(server.running()) << server.problem();

    std::string failure;
    // Every device played through this helper shares the seed and the server but has its own data
    // directory. The reset runs even when the play failed, and the status is returned so that the
    // test body can stop on it.
    auto play = [&](const char* device, const char* script, std::vector<std::string> files) {
        const int status = playSceneScript(dir.path() / device, script, dir.path(), files, failure, {}, 7, server.url());
        resetGlobalState();
        return status;
    };
    ASSERT_EQ(play("first", "transfer-first.txt",
                   {"transfer-first.json", "transfer-signin.png", "transfer-settings.png", "transfer-code.png"}),
              0)
        << failure;
    const auto first = readJsonFile(dir.path() / "transfer-first.json");
    const std::string code = first["saveTransfer"]["transferCode"];
    EXPECT_EQ(code.size(), 14u) << code;
    // The code shown on the settings screen must also be the one put on the clipboard, character
    // for character.
    EXPECT_EQ(first["clipboard"], code);
    EXPECT_GT(first["saveTransfer"]["expiresAt"].get<std::int64_t>(), 0);

    {
        // This play is written out instead of using the helper, with a capture that covers just
        // the second device. The code has already been seen on the first device, so the check that
        // it is not logged applies to its use for signing in.
        Platform::LogCapture log;
        ASSERT_EQ(playSceneScript(dir.path() / "second", "transfer-second.txt", dir.path(),
                                  {"transfer-first.json", "transfer-second.json", "transfer-panel.png",
                                   "transfer-hint.png", "transfer-refused.png", "transfer-home.png"},
                                  failure, {}, 7, server.url()),
                  0)
            << failure;
        resetGlobalState();
        EXPECT_TRUE(log.contains("Signed in with a transfer code"));
        EXPECT_FALSE(log.contains(code));  // a code is a credential: never in the log
    }
    const auto second = readJsonFile(dir.path() / "transfer-second.json");
    for (const char* key : {"playerId", "displayName", "ownedCats", "gifts"}) EXPECT_EQ(second[key], first[key]) << key;
    EXPECT_EQ(second["screen"], "GamePlay");
    EXPECT_EQ(second["isFirstTimePlay"], false);
    // Every balance came along; the new device's first game day adds its daily adventure ticket.
    auto balances = first["serviceBalances"];
    // If the first device ended with 4 of these tickets, 5 are expected here. The full balance
    // objects are then compared, so a difference in any other currency fails.
    balances["ADVENTURETICKETS"] = balances["ADVENTURETICKETS"].get<int>() + 1;
    EXPECT_EQ(second["serviceBalances"], balances);
    // Fixed amounts are checked too, because two dumps that were both wrong in the same way would
    // still be equal.
    EXPECT_EQ(second["serviceBalances"]["GEMS"], 56);
    EXPECT_GE(second["serviceBalances"]["COOKIES"].get<int>(), 1234);

    // The second device has already used the code by now. Playing this device earlier would let it
    // sign in and would test nothing about reuse.
    ASSERT_EQ(play("third", "transfer-reused.txt", {"transfer-first.json", "transfer-reused.json"}), 0) << failure;
    const auto third = readJsonFile(dir.path() / "transfer-reused.json");
    EXPECT_TRUE(shows(third, "TransferCodeMessage"));
    EXPECT_FALSE(shows(third, "PlayerDisplayName"));
    // Both a null and an empty id count as no player signed in.
    EXPECT_TRUE(third["playerId"].is_null() || third["playerId"] == "");
    Platform::Log::setStderrEnabled(true);
}

// The server not answering the code's sign-in is a connection failure, not a refused code: the
// connection-failed panel comes up, and after the tap the same code signs the player in.
TEST(RunnerTransferCode, AnUnreachableServerAsksToTryAgainAndThenTheCodeWorks) {
    if (!Platform::Testing::serverBinaryBuilt()) GTEST_SKIP() << "this build has no vellum-server";
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    // This test uses SQLite whatever database is configured, because it is about the client's
    // reaction to a failed call.
    ServerProcess server("sqlite:" + (dir.path() / "server.db").string(), "", dir.path());
    ASSERT_TRUE(server.running()) << server.problem();
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "first", "transfer-first.txt", dir.path(),
                              {"transfer-first.json", "transfer-signin.png", "transfer-settings.png", "transfer-code.png"},
                              failure, {}, 7, server.url()),
              0)
        << failure;
    resetGlobalState();
    const auto first = readJsonFile(dir.path() / "transfer-first.json");

    // The session is built by hand because the test has to reach into the running engine between
    // two pieces of script, which a single scripted play does not allow.
    App::AppOptions options;
    options.headless = true;
    options.dataDirectory = (dir.path() / "second").string();
    options.seed = 7;
    options.seedGiven = true;
    // Both devices must use the same server, since the code made by the first is known there.
    options.services = server.url();
    {
        // The session lives inside this block, so it is destroyed before global state is reset
        // below.
        App::GameSession session(options, /*manualClock=*/true);
        std::string error;
        auto presentation = Platform::installPresentation(session.engine(), Platform::PresentationOptions{}, error);
        ASSERT_TRUE(presentation.input) << error;
        ASSERT_TRUE(session.start());
        App::ScriptRunner runner(session.engine());
        const std::string code = first["saveTransfer"]["transferCode"];
        // This part stops once the code is typed and before it is confirmed, which leaves the
        // moment needed to arm the fault.
        ASSERT_EQ(runner.runText("wait-for TransferCodeButton 30\nclick TransferCodeButton\nwait-for TransferCodePanel 5\n"
                                 "type TransferCodeField \"" + code + "\"\n"),
                  0)
            << runner.failure();
        Platform::LogCapture log;
        // The server keeps running; one sign-in call is made to fail with Unavailable. The count
        // of 1 matters: the first confirm fails, and the retry is no longer affected and reaches
        // the server. Armed after the click, the fault could miss the call it is meant for.
        session.engine().facility<Platform::ServiceHub>()->faults().failNext(
            Platform::CallKind::SignIn, 1, "the server cannot be reached", Platform::ServiceErrorCode::Unavailable);
        // The first dump is taken while the connection panel is up and the second after the
        // player's name has appeared, so the two states can be checked separately.
        ASSERT_EQ(runner.runText("click ConfirmTransferButton\nwait-for ConnectionFailedPanel 10\n"
                                 "dump \"" + (dir.path() / "down.json").string() + "\"\n"
                                 "click RetryConnectionButton\nwait-for PlayerDisplayName 30\nwait 1\n"
                                 "dump \"" + (dir.path() / "after.json").string() + "\"\n"),
                  0)
            << runner.failure();
        EXPECT_TRUE(log.contains("Signing in with a transfer code: trying again"));
    }
    resetGlobalState();
    const auto down = readJsonFile(dir.path() / "down.json");
    EXPECT_FALSE(shows(down, "TransferCodeMessage"));  // not told the code is wrong
    const auto after = readJsonFile(dir.path() / "after.json");
    // The same id shows that the failed attempt did not use up the code or leave a new player
    // behind.
    EXPECT_EQ(after["playerId"], first["playerId"]);
    EXPECT_EQ(after["ownedCats"], first["ownedCats"]);
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
