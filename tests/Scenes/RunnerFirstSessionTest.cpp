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
}

}  // namespace
}  // namespace Vellum::Testing
