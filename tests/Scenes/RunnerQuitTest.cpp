#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// A script that quits one frame after it paid or earned something, then the next start on the
// same data directory (returning-player.txt), whose dump says what the player has.
class RunnerQuit : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }

    // Plays `script` (writing `outputs`), then the next start; returns that start's dump.
    nlohmann::json playThenRestart(const std::string& script, const std::vector<std::string>& outputs) {
        std::string failure;
        EXPECT_EQ(playSceneScript(data(), script, dir.path(), outputs, failure), 0) << failure;
        resetGlobalState();
        EXPECT_EQ(playSceneScript(data(), "returning-player.txt", dir.path(), {"returning-state.json"}, failure), 0)
            << failure;
        return readJsonFile(dir.path() / "returning-state.json");
    }
    std::filesystem::path data() const { return dir.path() / "data"; }

    TempDirectory dir;
};

TEST_F(RunnerQuit, AShopPurchaseConfirmedInTheFrameOfTheQuitIsThereOnTheNextStart) {
    Platform::LogCapture log;
    const auto next = playThenRestart("shop-quit.txt", {});
    EXPECT_TRUE(log.contains("Shop: buying gift 102 x1 for 200 COOKIES"));
    EXPECT_FALSE(log.contains("no gift manager is running"));
    EXPECT_EQ(next["serviceBalances"]["COOKIES"], 800);
    EXPECT_EQ(next["gifts"].value("102", 0), 1) << next["gifts"].dump();
}

TEST_F(RunnerQuit, ATenDrawTappedJustBeforeTheQuitIsPaidAndGrantedWhole) {
    const auto next = playThenRestart("summon-quit.txt", {"summon-quit-before.json"});
    const auto before = readJsonFile(dir.path() / "summon-quit-before.json");
    const int tickets = before["serviceBalances"]["SUMMONTICKETS"].get<int>();
    ASSERT_GT(tickets, 0);
    // All or nothing: the tickets spent and the rewards in, or neither. Ten draws give at
    // least one gift, cat, fragment or currency.
    const int spent = tickets - next["serviceBalances"]["SUMMONTICKETS"].get<int>();
    int giftsBefore = 0, giftsAfter = 0;
    for (const auto& [id, count] : before["gifts"].items()) giftsBefore += count.get<int>();
    for (const auto& [id, count] : next["gifts"].items()) giftsAfter += count.get<int>();
    const bool granted = giftsAfter > giftsBefore || next["ownedCats"].size() > before["ownedCats"].size() ||
                         next["serviceBalances"] != before["serviceBalances"];
    EXPECT_EQ(spent, 10);
    EXPECT_TRUE(granted) << next.dump();
}

TEST_F(RunnerQuit, ALootCreditWaitingItsDelayAtTheQuitIsPaid) {
    Platform::LogCapture log;
    const auto next = playThenRestart("loot-quit.txt", {"loot-quit-before.json"});
    const auto before = readJsonFile(dir.path() / "loot-quit-before.json");
    EXPECT_EQ(before["loot"].size(), 3u);
    EXPECT_TRUE(log.contains("collected loot credited now"));
    EXPECT_FALSE(log.contains("could not be paid"));
    EXPECT_GT(next["serviceBalances"]["COOKIES"].get<int>(), before["serviceBalances"]["COOKIES"].get<int>());
}

TEST_F(RunnerQuit, GiftsPackedJustBeforeTheQuitAreInTheBoxAndPaidFor) {
    const auto next = playThenRestart("box-quit.txt", {"box-quit-before.json"});
    const auto before = readJsonFile(dir.path() / "box-quit-before.json");
    EXPECT_EQ(before["gifts"].value("100", 0), 1);
    EXPECT_EQ(next["packedGifts"], nlohmann::json::array({100, 101})) << next.dump();
    EXPECT_EQ(next["serviceBalances"]["COOKIES"].get<int>(), before["serviceBalances"]["COOKIES"].get<int>() - 600);
    EXPECT_EQ(next["gifts"].value("100", 0), 0) << next["gifts"].dump();
}

// The ticket and the reward went as one operation when the run started: a quit in the middle
// of the taps leaves both.
TEST_F(RunnerQuit, AnAdventureLeftDuringItsTapsHasSpentItsTicketAndGivenItsReward) {
    const auto next = playThenRestart("adventure-quit.txt", {"adventure-quit-before.json"});
    const auto before = readJsonFile(dir.path() / "adventure-quit-before.json");
    EXPECT_EQ(before["serviceBalances"]["ADVENTURETICKETS"].get<int>() - 1,
              next["serviceBalances"]["ADVENTURETICKETS"].get<int>());
    // The yarn ball comes with every run's cat (a new one, or fragments of one held) in the
    // same operation.
    EXPECT_EQ(next["gifts"].value("100", 0), before["gifts"].value("100", 0) + 1) << next["gifts"].dump();
    EXPECT_GE(next["ownedCats"].size(), before["ownedCats"].size());
}

}  // namespace
}  // namespace Vellum::Testing
