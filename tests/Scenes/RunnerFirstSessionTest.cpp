#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// A brand-new player's first session, played as a player plays it, one phase per script on
// the same data directory: each script ends (the game quits) at a phase's end and the next
// run resumes there.
class RunnerFirstSession : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }
    void play(const char* script, const std::vector<std::string>& files) {
        std::string failure;
        ASSERT_EQ(playSceneScript(dir.path() / "data", script, dir.path(), files, failure), 0) << script << ": " << failure;
        resetGlobalState();
    }
    nlohmann::json read(const char* name) { return readJsonFile(dir.path() / name); }
    TempDirectory dir;
};

TEST_F(RunnerFirstSession, ThePhasesPayOnceAndResumeWhereTheyEnded) {
    play("first-session-1.txt", {"fs-backstory.png", "fs-greeting.png", "fs-stone.png", "fs-tickle.png",
                                 "fs-fetch.png", "fs-reward1.png", "fs-phase1.json", "fs-phase1-end.json"});
    auto rewarded = read("fs-phase1.json");
    EXPECT_EQ(rewarded["tutorial"]["state"], "FetchCatThings");
    EXPECT_EQ(rewarded["currentCat"], "小滴");
    // Paid as the panel opens, and saved in the same moment.
    EXPECT_EQ(rewarded["tutorial"]["progress"], "Phase 1_2");
    auto phase1 = read("fs-phase1-end.json");
    EXPECT_EQ(phase1["tutorial"]["state"], "gotoMarket");
    const int cookiesAfterPhase1 = phase1["serviceBalances"]["COOKIES"].get<int>();
    EXPECT_GE(cookiesAfterPhase1, 1000);

    // The game starts again on the same directory: the market lesson, five puddings of 150
    // cookies into the box, the box to the cat, one adventure ticket.
    play("first-session-2.txt", {"fs-market-call.png", "fs-giftbox.png", "fs-reward2.png", "fs-phase2.json",
                                 "fs-phase2-end.json"});
    auto phase2 = read("fs-phase2-end.json");
    EXPECT_EQ(phase2["tutorial"]["state"], "gotoAdventure");
    EXPECT_EQ(phase2["tutorial"]["progress"], "Phase 2_3");
    EXPECT_EQ(phase2["serviceBalances"]["COOKIES"].get<int>(), cookiesAfterPhase1 - 5 * 150);
    EXPECT_EQ(phase2["serviceBalances"]["ADVENTURETICKETS"].get<int>(),
              phase1["serviceBalances"]["ADVENTURETICKETS"].get<int>() + 1);
    // The box reached the cat: five puddings of 16 experience each.
    EXPECT_EQ(phase2["packedGifts"], nlohmann::json::array());
    EXPECT_EQ(phase2["catExperience"].get<int>() - phase1["catExperience"].get<int>(), 5 * 16);
}

}  // namespace
}  // namespace Vellum::Testing
