/*
 * Checks that a mail's reward is paid a single time, first across a restart on one data directory,
 * then across two devices that share a player through the hosted server. Both tests begin with the
 * same claim script and compare later dumps with the one taken right after the claim. Global state
 * is reset after each run, so what a later run knows comes from its data directory or from the
 * server.
 */
#include "Platform/Log.hpp"
#include "Platform/Services/ServerProcess.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vellum::Testing {
namespace {

using Platform::Testing::ServerProcess;

// An absent mail gives an empty object. Its fields then read as null and match neither true nor
// false, so the expectation fails instead of throwing.
nlohmann::json welcomeMail(const nlohmann::json& state) {
    return state.value("/mailRewards/mails/1"_json_pointer, nlohmann::json::object());
}

int tickets(const nlohmann::json& state) { return state["serviceBalances"]["ADVENTURETICKETS"].get<int>(); }

// Shared by both tests, because both play mail-claim.txt.
const std::vector<std::string> kClaimFiles = {"mail-before.json", "mail-claimed.json", "mail-claimable.png",
                                              "mail-reward.png", "mail-claimed.png"};

// The welcome mail's three adventure tickets are paid once: not again after a restart.
TEST(RunnerMail, AMailsRewardPaysOnceAndStaysClaimedAfterARestart) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const auto data = dir.path() / "data";
    const std::filesystem::path out = shotsDirectory(dir.path());
    std::string failure;
    {
        // The capture lives in its own block, so the single claim counted here belongs to the
        // first run alone.
        Platform::LogCapture log;
        ASSERT_EQ(playSceneScript(data, "mail-claim.txt", out, kClaimFiles, failure),
                  0)
            << failure;
        EXPECT_FALSE(log.containsError(""));
        EXPECT_EQ(log.count("Mail 1 claimed"), 1u);
    }
    resetGlobalState();
    const auto before = readJsonFile(out / "mail-before.json");
    EXPECT_EQ(welcomeMail(before)["claimable"], true);
    EXPECT_EQ(welcomeMail(before)["rewards"], nlohmann::json::parse(R"([{"currency":"ADVENTURETICKETS","count":3}])"));
    EXPECT_FALSE(before.contains("/mailRewards/mails/2"_json_pointer)) << "an ended mail is not listed";
    const auto claimed = readJsonFile(out / "mail-claimed.json");
    EXPECT_EQ(tickets(claimed), tickets(before) + 3);
    EXPECT_EQ(welcomeMail(claimed)["claimed"], true);
    EXPECT_EQ(welcomeMail(claimed)["claimable"], false);

    // Same data directory as the claim: a claim that had not been saved would show the mail as
    // claimable again.
    ASSERT_EQ(playSceneScript(data, "mail-restart.txt", out, {"mail-restart.json"}, failure), 0) << failure;
    resetGlobalState();
    const auto restarted = readJsonFile(out / "mail-restart.json");
    EXPECT_EQ(welcomeMail(restarted)["claimed"], true);
    EXPECT_EQ(welcomeMail(restarted)["claimable"], false);
    EXPECT_EQ(tickets(restarted), tickets(claimed));
    Platform::Log::setStderrEnabled(true);
}

// With the hosted server, a second device of the same player (signed in by a transfer code) finds
// the mail claimed and the tickets already in the balance.
TEST(RunnerMail, ASecondDeviceOfThePlayerFindsTheMailClaimed) {
    // Without the server program there is nothing to connect to, so the test is skipped rather
    // than failed.
    if (!Platform::Testing::serverBinaryBuilt()) GTEST_SKIP() << "this build has no vellum-server";
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    // The database lies inside the temporary directory. Being declared after dir, the server
    // object is destroyed before it.
    ServerProcess server("sqlite:" + (dir.path() / "server.db").string(), "", dir.path());
    ASSERT_TRUE(server.running()) << server.problem();
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "first", "mail-claim.txt", dir.path(), kClaimFiles, failure, {}, 7,
                              server.url()),
              0)
        << failure;
    resetGlobalState();
    // A second session on the first device: it waits for the home screen, opens the settings and
    // has a transfer code made, then dumps the state once the copy button shows that the code is
    // there.
    const std::string makeCode =
        "wait-for PlayerDisplayName 30\nwait 2\nclick SettingsButton\nwait-for MakeTransferCodeButton 5\n"
        "click MakeTransferCodeButton\nwait-for CopyTransferCodeButton 10\ndump transfer-first.json\nquit\n";
    ASSERT_EQ(playSceneScriptText(dir.path() / "first", makeCode, dir.path(), {"transfer-first.json"}, failure, {}, 7,
                                  server.url()),
              0)
        << failure;
    resetGlobalState();

    std::string second = sceneScriptText("transfer-second.txt");
    // Joins two scripts into one session by cutting the first at its last quit: "a, quit" followed
    // by "b, quit" becomes "a, b, quit". The mail is then dumped in the session that signed in.
    second = second.substr(0, second.rfind("quit")) + sceneScriptText("mail-restart.txt");
    {
        Platform::LogCapture log;
        // The data directory is a new one, so the claimed state cannot come from the first
        // device's files; the two devices share just the server.
        ASSERT_EQ(playSceneScriptText(dir.path() / "second", second, dir.path(), {"transfer-first.json", "transfer-panel.png", "transfer-hint.png",
                                       "transfer-refused.png", "transfer-home.png", "transfer-second.json", "mail-restart.json"},
                                      failure, {}, 7, server.url()),
                  0)
            << failure;
        // The second device must learn of the claim, not make one itself.
        EXPECT_EQ(log.count("Mail 1 claimed"), 0u);
    }
    resetGlobalState();
    const auto claimed = readJsonFile(dir.path() / "mail-claimed.json");
    const auto other = readJsonFile(dir.path() / "mail-restart.json");
    // Shows that the transfer took effect; without the same player the mail checks below would
    // prove nothing.
    EXPECT_EQ(other["playerId"], claimed["playerId"]);
    EXPECT_EQ(welcomeMail(other)["claimed"], true);
    EXPECT_EQ(welcomeMail(other)["claimable"], false);
    // The new device's first game day adds its daily adventure ticket; the mail's three came once.
    EXPECT_EQ(tickets(other), tickets(claimed) + 1);
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
