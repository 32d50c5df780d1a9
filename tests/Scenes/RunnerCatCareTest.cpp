#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

int questProgressMissing(const nlohmann::json& quests) {
    const std::map<int, int> targets{{100, 20}, {101, 50}, {110, 1}, {111, 3}, {120, 1}, {121, 1}};
    int missing = 0;
    for (const auto& quest : quests) missing += quest["progress"].get<int>() < targets.at(quest["id"].get<int>());
    return missing;
}

// The gift box packed from stock and by purchase, given to the cat; then the friendship
// quests done, claimed and the friendship level raised with its rewards.
TEST(RunnerCatCare, GiftsLevelTheCatAndClaimedQuestsRaiseItsFriendship) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    const std::vector<std::string> outputs{
        "care-packed.json",       "care-given.json",           "care-shortfall.json",       "care-cookie-shortfall.png",           "care-quests-done.json",       "care-friendship.json",
        "care-gift-list.png",     "care-box-packed.png",       "care-level-panel.png",        "care-friendship.png",
        "care-friendship-full.png", "care-friendship-rewards.png", "care-dots-ready.json", "care-dots-ready.png"};
    ASSERT_EQ(playSceneScript(dir.path() / "data", "cat-care.txt", dir.path(), outputs, failure, {}, 3), 0) << failure;

    auto packed = readJsonFile(dir.path() / "care-packed.json");
    EXPECT_EQ(packed["packedGifts"], nlohmann::json::array({100, 102, 101, 103, 200}));
    EXPECT_EQ(packed["gifts"], nlohmann::json::object()) << "both held gifts went into the box";

    // 30 + 18 + 60 + 40 + 16 = 164: level 2 (100) with 64; paid 600 + 400 + 150.
    auto given = readJsonFile(dir.path() / "care-given.json");
    EXPECT_EQ(given["packedGifts"], nlohmann::json::array());
    EXPECT_EQ(given["catLevel"], 2);
    EXPECT_EQ(given["catExperience"], 64);
    EXPECT_EQ(given["serviceBalances"]["COOKIES"], 5000 - 600 - 400 - 150);
    EXPECT_EQ(given["catAnimation"], "happy");
    // Neither the panel's buttons over the cat nor letting go of the box on it tickled the cat.
    for (const auto& quest : given["friendshipQuests"]) {
        if (quest["id"] == 100) {
            EXPECT_EQ(quest["progress"], 0);
        }
    }
    EXPECT_TRUE(std::find(given["objects"].begin(), given["objects"].end(), "CatLevelPanel") != given["objects"].end());

    // Three boxes given in all; the X50 bonus refused for want of cookies, nothing packed for it.
    auto refused = readJsonFile(dir.path() / "care-shortfall.json");
    EXPECT_EQ(refused["packedGifts"], nlohmann::json::array());
    EXPECT_EQ(refused["serviceBalances"]["COOKIES"], 5000 - 1150 - 200 - 200);

    auto done = readJsonFile(dir.path() / "care-quests-done.json");
    ASSERT_EQ(done["friendshipQuests"].size(), 3u);
    EXPECT_EQ(questProgressMissing(done["friendshipQuests"]), 0) << done["friendshipQuests"].dump();
    const auto cookiesBefore = done["serviceBalances"]["COOKIES"].get<int>();

    // Level 2 pays 600 cookies and a yarn ball (shown only).
    auto raised = readJsonFile(dir.path() / "care-friendship.json");
    EXPECT_EQ(raised["friendshipLevel"], 2);
    EXPECT_EQ(raised["friendshipPoints"], 0);
    EXPECT_EQ(raised["serviceBalances"]["COOKIES"], cookiesBefore + 600);
    for (const auto& quest : raised["friendshipQuests"]) EXPECT_EQ(quest["completed"], false);
    EXPECT_EQ(raised["rewards"].size(), 2u) << raised["rewards"].dump();

    // The friendship button's red dot shows while a quest waits to be claimed and goes once
    // the level is raised.
    auto contains = [](const nlohmann::json& names, const char* name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    EXPECT_TRUE(contains(readJsonFile(dir.path() / "care-dots-ready.json")["dots"], "FriendshipButtonDot"));
    EXPECT_FALSE(contains(raised["dots"], "FriendshipButtonDot")) << raised["dots"].dump();
    EXPECT_FALSE(log.containsError(""));
    resetGlobalState();
}

// tests/Scenes/scripts/level-panel.txt: a ten-level gain; the panel is still open once its
// bar has reached the final level, and closes afterwards.
TEST(RunnerCatCare, TheLevelPanelIsStillOpenWhenItsBarReachesTheFinalLevelOfATenLevelGain) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "level-panel.txt", dir.path(),
                              {"level-filling.json", "level-filled.json", "level-closed.json", "level-filling.png",
                               "level-filled.png"},
                              failure),
              0)
        << failure;
    const auto filling = readJsonFile(dir.path() / "level-filling.json");
    EXPECT_EQ(filling["levelPanel"]["open"], true);
    EXPECT_EQ(filling["levelPanel"]["gained"], "+5750 EXP");
    EXPECT_EQ(filling["catLevel"], 11) << "the cat itself levels at once";
    const auto filled = readJsonFile(dir.path() / "level-filled.json");
    EXPECT_EQ(filled["levelPanel"]["open"], true);
    EXPECT_EQ(filled["levelPanel"]["filling"], false);
    EXPECT_EQ(filled["levelPanel"]["level"], "LV11");
    EXPECT_EQ(filled["levelPanel"]["levelsReached"], 10);
    EXPECT_EQ(readJsonFile(dir.path() / "level-closed.json")["levelPanel"]["open"], false);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

// tests/Scenes/scripts/friendship-max.txt: friendship level 100 shows the finished state.
TEST(RunnerCatCare, FriendshipLevelOneHundredShowsTheFinishedStateInsteadOfQuests) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "friendship-max.txt", dir.path(),
                              {"friendship-max.json", "friendship-max.png"}, failure),
              0)
        << failure;
    const auto maxed = readJsonFile(dir.path() / "friendship-max.json");
    const auto shown = [&](const char* name) {
        return std::find(maxed["objects"].begin(), maxed["objects"].end(), name) != maxed["objects"].end();
    };
    EXPECT_EQ(maxed["friendshipLevel"], 100);
    EXPECT_TRUE(shown("FriendshipMaxed"));
    EXPECT_FALSE(shown("FriendshipQuest1"));
    EXPECT_FALSE(shown("FriendshipQuestButton1"));
    for (const auto& text : maxed["texts"]) {
        if (text["name"] == "FriendshipPointsText") {
            EXPECT_EQ(text["text"], "MAX");
        }
        if (text["name"] == "FriendshipUpgradeIndicator") {
            EXPECT_EQ(text["text"], "已滿級");
        }
    }
    EXPECT_EQ(std::find(maxed["dots"].begin(), maxed["dots"].end(), "FriendshipButtonDot"), maxed["dots"].end());
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
