/*
 * Plays a new player's tutorial in four scripts and a ten-draw in a fifth, on one data directory
 * and with the clock set to a chosen month. Each script continues from what the one before it
 * saved, so their order is fixed. The tests then subtract balances of two dumps to isolate the
 * tutorial's end reward, and check that it covers the month's price in gems or in tickets.
 * December goes on with a sixth script that buys tickets for another draw.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vellum::Testing {
namespace {

// A brand-new player plays the whole first session in a given month, then summons: the
// tutorial's end reward pays one ten-draw of that month, whatever it is paid in.
class RunnerSummonMonths : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }
    // Plays one script and resets, so the next call is a fresh start on the same data. An ASSERT
    // here leaves only this helper: after a failure the caller still plays the scripts that
    // follow, and the first failure reported is the one to look at.
    void play(const char* script, const std::vector<std::string>& files, const std::string& clock) {
        std::string failure;
        ASSERT_EQ(playSceneScript(dir.path() / "data", script, dir.path(), files, failure, clock), 0)
            << script << ": " << failure;
        resetGlobalState();
    }
    // The same clock is handed to each of the five scripts, so the month cannot change between the
    // lessons and the draw.
    void playFirstSession(const std::string& clock) {
        play("first-session-1.txt", {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png",
                                     "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"},
             clock);
        play("first-session-2.txt", {"fs-market-call.png", "fs-giftbox.png", "fs-reward2.png", "fs-phase2.json",
                                     "fs-phase2-end.json"},
             clock);
        play("first-session-3.txt", {"fs-adventure-call.png", "fs-run.png", "fs-reward3.png", "fs-unlocked.png",
                                     "fs-phase3-end.json"},
             clock);
        play("first-session-4.txt", {"fs-collection.png", "fs-catpage.png", "fs-end-speech.png", "fs-reward4.png",
                                     "fs-home-open.png", "fs-phase4.json", "fs-phase4-end.json"},
             clock);
        play("month-ten-draw.txt", {"month-before.json", "month-drawn.json", "month-ten-draw.png"}, clock);
    }
    nlohmann::json read(const char* name) { return readJsonFile(dir.path() / name); }
    // Throws when the balance is not a number, which fails the test instead of counting it as 0.
    static int balance(const nlohmann::json& dump, const char* currency) {
        return dump["serviceBalances"][currency].get<int>();
    }
    // The ten-draw went through: ten paid draws, ten (or eleven) cards on the panel.
    static void expectTenDraw(const nlohmann::json& drawn) {
        EXPECT_EQ(drawn["gachaCount"], 10);
        const auto& rewards = drawn["rewards"];
        EXPECT_TRUE(rewards.size() == 10 || rewards.size() == 11) << rewards.dump();
    }
    TempDirectory dir;
};

TEST_F(RunnerSummonMonths, InJanuaryTheTutorialsGemsPayATenDraw) {
    playFirstSession("2027-01-05T12:00:00");
    // The last dump before the fourth lesson; what comes on top of it by month-before.json is the
    // end reward.
    const auto lastLesson = read("fs-phase3-end.json");
    const auto before = read("month-before.json");
    EXPECT_EQ(balance(before, "GEMS") - balance(lastLesson, "GEMS"), 600) << "the end reward's gems cover 10 x 60";
    // With no tickets held, the draw can only have been paid in gems.
    EXPECT_EQ(balance(before, "SUMMONTICKETS"), 0);
    const auto drawn = read("month-drawn.json");
    expectTenDraw(drawn);
    // January's draws give no gems: what is left is the end reward less the ten-draw.
    EXPECT_EQ(balance(drawn, "GEMS"), balance(before, "GEMS") - 600);
}

TEST_F(RunnerSummonMonths, InDecemberTheTutorialsTicketsPayATenDrawAndTheStoreSellsTheNext) {
    playFirstSession("2026-12-23T12:00:00");
    const auto lastLesson = read("fs-phase3-end.json");
    const auto before = read("month-before.json");
    EXPECT_EQ(balance(before, "SUMMONTICKETS") - balance(lastLesson, "SUMMONTICKETS"), 10);
    // December's reward holds gems beside the ten tickets, and these 500 are what the store
    // purchase below costs.
    EXPECT_EQ(balance(before, "GEMS") - balance(lastLesson, "GEMS"), 500);
    const auto drawn = read("month-drawn.json");
    expectTenDraw(drawn);
    // The draw used up the tickets, so the next one has to start with a purchase.
    EXPECT_EQ(balance(drawn, "SUMMONTICKETS"), 0);

    // Half an hour later on the same day, so December's price still holds.
    play("month-tickets-bought.txt", {"month-tickets-panel.png", "month-bought.json", "month-second.json"},
         "2026-12-23T12:30:00");
    const auto bought = read("month-bought.json");
    EXPECT_EQ(bought["screen"], "GemStore");
    EXPECT_EQ(balance(bought, "SUMMONTICKETS"), 10);
    // Ten tickets for 500 gems. The baseline is the dump after the first draw, so gems won in that
    // draw cannot upset the sum.
    EXPECT_EQ(balance(bought, "GEMS"), balance(drawn, "GEMS") - 500);
    const auto second = read("month-second.json");
    EXPECT_EQ(balance(second, "SUMMONTICKETS"), 0);
    // 10 and not 20 after a second ten-draw on the same data: the count does not add up across
    // starts.
    EXPECT_EQ(second["gachaCount"], 10);
}

}  // namespace
}  // namespace Vellum::Testing
