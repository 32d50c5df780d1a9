/*
 * Signs a player up once, then damages the cached session token in seven ways and checks that each
 * time the player can continue with the same id, name and balances. The signed-up data directory
 * serves as the master: a round copies it, damages the token in the copy and plays the recovery
 * script there. The rounds write their dumps under the same names in one directory, so a round has
 * to read its own before the next one plays.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

namespace Vellum::Testing {
namespace {

class RunnerRecoverSession : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    // Runs even when an ASSERT leaves the test body early, so a failed round cannot leave stderr
    // logging off for later tests.
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }
    TempDirectory dir;
};

// Each kind of damage to the cached session: the sign-in screen offers the saved player, and
// continuing brings back the same player with the same balances.
TEST_F(RunnerRecoverSession, EachKindOfDamagedSessionFileOffersTheSavedPlayerAndContinuingKeepsEverything) {
    const auto player = dir.path() / "player";
    std::string failure;
    ASSERT_EQ(playSceneScript(player, "session-sign-up.txt", dir.path(), {"session-signed-up.json"}, failure), 0)
        << failure;
    resetGlobalState();
    const auto signedUp = readJsonFile(dir.path() / "session-signed-up.json");

    using Damage = std::function<void(const std::filesystem::path&)>;
    // A damage works on the token's path inside the copy. Cutting to 31 bytes relies on the token
    // being longer than that, since resize_file fills a shorter file up with zeros.
    const std::vector<std::pair<const char*, Damage>> damages = {
        {"cut short", [](const auto& token) { std::filesystem::resize_file(token, 31); }},
        {"empty", [](const auto& token) { std::filesystem::resize_file(token, 0); }},
        {"garbage", [](const auto& token) { std::ofstream(token, std::ios::trunc) << "\x7f\x45LF garbage"; }},
        {"a directory",
         [](const auto& token) {
             // The file has to go first: a directory cannot be created over a regular file.
             std::filesystem::remove(token);
             std::filesystem::create_directory(token);
         }},
        {"a FIFO",
         [](const auto& token) {
             // mkfifo fails on an existing path, hence the removal. A plain blocking open of a
             // FIFO for reading waits for a writer, so this round also shows that start-up does
             // not hang on the token.
             std::filesystem::remove(token);
             ::mkfifo(token.c_str(), 0600);
         }},
        {"a symlink",
         [](const auto& token) {
             // The token's bytes stay intact behind the link, so this round is about the kind of
             // file and not its content.
             std::filesystem::rename(token, token.parent_path() / "token-elsewhere");
             std::filesystem::create_symlink(token.parent_path() / "token-elsewhere", token);
         }},
        {"mode 0000", [](const auto& token) { ::chmod(token.c_str(), 0); }},
    };
    bool first = true;
    for (const auto& [kind, damage] : damages) {
        SCOPED_TRACE(kind);
        // The label doubles as the directory name, so two damages must not share one.
        const auto device = dir.path() / kind;
        std::filesystem::copy(player, device, std::filesystem::copy_options::recursive);
        damage(device / "session_token");
        Platform::LogCapture log;
        std::vector<std::string> outputs{"session-recover-offered.json", "session-recovered.json"};
        if (first) outputs.push_back("session-recover.png");  // one picture is enough
        ASSERT_EQ(playSceneScript(device, "session-recover.txt", dir.path(), outputs, failure), 0) << failure;
        resetGlobalState();
        first = false;

        const auto offered = readJsonFile(dir.path() / "session-recover-offered.json");
        EXPECT_TRUE(offered["sessionRecovery"]["shown"].get<bool>());
        EXPECT_TRUE(offered["sessionRecovery"]["canContinue"].get<bool>());
        EXPECT_NE(offered["sessionRecovery"]["savedPlayer"].get<std::string>().find("小貓咪"), std::string::npos);
        const auto after = readJsonFile(dir.path() / "session-recovered.json");
        EXPECT_EQ(after["playerId"], signedUp["playerId"]);
        EXPECT_EQ(after["serviceBalances"], signedUp["serviceBalances"]);
        EXPECT_EQ(after["displayName"], "小貓咪");
        EXPECT_EQ(after["screen"], "GamePlay");
        EXPECT_FALSE(after["sessionRecovery"]["shown"].get<bool>());
        EXPECT_TRUE(log.contains("the damaged session token was kept as session_token.damaged-"));
    }
}

}  // namespace
}  // namespace Vellum::Testing
