/*
 * Checks that taps act on what is on top of the screen: panels shield the cat and the drops behind
 * them, and a quick second tap does not confirm a panel that has just appeared. Each test plays
 * one script in its own temporary directory and compares the dumps taken before and after the taps
 * in question. A tap that got through would show up as a changed number of drops, cookie balance
 * or quest progress.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

bool listed(const nlohmann::json& objects, const char* name) {
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}

// -1 means that the dump lists no quest with this id.
int dailyProgress(const nlohmann::json& dump, int id) {
    for (const auto& quest : dump["dailyQuests"]) {
        if (quest["id"] == id) return quest["progress"].get<int>();
    }
    return -1;
}

// GoogleTest builds a new fixture for each test, so each one gets its own directory. TearDown also
// runs after a failed ASSERT, which puts the log setting back even when a test stops early.
class RunnerInput : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(false);
    }
    void TearDown() override {
        resetGlobalState();
        Platform::Log::setStderrEnabled(true);
    }
    nlohmann::json read(const char* name) { return readJsonFile(dir.path() / name); }
    TempDirectory dir;
};

// tests/Scenes/scripts/taps-behind-panels.txt: the back story skipped as it appears; five drops
// stay behind the profile window through its buttons and swipes; the shortfall panel's close
// over the cat tickles nothing.
TEST_F(RunnerInput, TapsLandOnWhatThePlayerSees) {
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "taps-behind-panels.txt", dir.path(),
                              {"behind-backstory.png", "behind-backstory.json", "behind-drops.json", "behind-profile.png",
                               "behind-profile.json", "behind-shortfall.png", "behind-shortfall.json"},
                              failure),
              0)
        << failure;
    auto skipped = read("behind-backstory.json");
    EXPECT_FALSE(listed(skipped["objects"], "BackstoryPanel")) << "the first tap, 0.6 s in, skipped the story";

    auto before = read("behind-drops.json");
    ASSERT_EQ(before["loot"].size(), 5u);
    // Quest 130 counts tickles, so its progress serves as the tickle counter. Together with the
    // cookies and the five drops it forms the baseline for both later dumps.
    const int tickles = dailyProgress(before, 130);
    const auto cookies = before["serviceBalances"]["COOKIES"];
    for (const char* name : {"behind-profile.json", "behind-shortfall.json"}) {
        auto after = read(name);
        EXPECT_EQ(after["loot"].size(), 5u) << name << ": no drop picked up, none fell";
        EXPECT_EQ(after["serviceBalances"]["COOKIES"], cookies) << name;
        EXPECT_EQ(dailyProgress(after, 130), tickles) << name << ": no tickle";
    }
}

// tests/Scenes/scripts/summon-double-tap.txt: the second tap of a double tap on the ten-draw
// lands on the reward panel's confirm button as it appears, and is ignored.
TEST_F(RunnerInput, ASummonDoubleTapShowsTheRewardsInsteadOfConfirmingThem) {
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "summon-double-tap.txt", dir.path(),
                              {"summon-double-tap.png", "summon-double-tap.json", "summon-double-tap-confirmed.json"}, failure),
              0)
        << failure;
    auto shown = read("summon-double-tap.json");
    EXPECT_TRUE(listed(shown["objects"], "RewardPanel"));
    EXPECT_EQ(shown["rewards"].size(), 10u);
    // A second draw set off by the double tap would have left fewer tickets than this.
    EXPECT_EQ(shown["serviceBalances"]["SUMMONTICKETS"], 10) << "paid once";
    auto confirmed = read("summon-double-tap-confirmed.json");
    EXPECT_FALSE(listed(confirmed["objects"], "RewardPanel"));
    // Confirming closes the panel and costs nothing more.
    EXPECT_EQ(confirmed["serviceBalances"]["SUMMONTICKETS"], 10);
}

}  // namespace
}  // namespace Vellum::Testing
