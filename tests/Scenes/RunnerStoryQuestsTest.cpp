/*
 * Plays two scripts on one data directory: the first earns and claims a story quest and follows
 * quest rows to their screens, the second starts again and looks at what was saved. The reset
 * between them drops the state in memory, so the second play has to find the claim in the data
 * directory. Gem checks compare dumps with each other and not with fixed totals, so the starting
 * balance does not matter.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace Vellum::Testing {
namespace {

// Returns a copy of the quest, or JSON null when the id is not listed. Indexing that null copy by
// key gives null again, so a missing quest fails the comparison instead of crashing the test.
nlohmann::json storyQuest(const nlohmann::json& state, int id) {
    for (const auto& quest : state["storyQuests"]) {
        if (quest["id"] == id) return quest;
    }
    return nullptr;
}

// Gives -1 for a balance that is not a number, a value no real balance has. If both dumps lacked
// one, the claim check would compare -1 with 19 and fail.
std::int64_t gems(const nlohmann::json& state) {
    const auto& value = state["serviceBalances"]["GEMS"];
    return value.is_number() ? value.get<std::int64_t>() : -1;
}

TEST(RunnerStoryQuests, TenTicklesMakeTheFirstClaimableItPaysOnceAndTheRowsLeadToTheirScreens) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const auto data = dir.path() / "data";
    const std::filesystem::path out = shotsDirectory(dir.path());
    std::string failure;
    {
        // The block ends this capture before the second play opens its own, so an error line
        // counts against the play that wrote it.
        Platform::LogCapture log;
        ASSERT_EQ(playSceneScript(data, "story-quests.txt", out,
                                  {"sq-start.json", "sq-earned.json", "sq-claimed.json", "sq-claimed-list.json", "sq-go-adventure.json", "sq-go-summon.json",
                                   "sq-go-home.json", "sq-list.png",
                                   "sq-story.png", "sq-claimed-list.png", "sq-go-gifts.png"},
                                  failure),
                  0)
            << failure;
        EXPECT_FALSE(log.containsError("")) << "an error line";
    }
    auto earned = readJsonFile(out / "sq-earned.json");
    EXPECT_EQ(storyQuest(earned, 1)["progress"], 10);
    EXPECT_EQ(storyQuest(earned, 1)["claimable"], true);
    // Quest 3 stays at 0: the ten tickles count for quest 1 and not for it.
    EXPECT_EQ(storyQuest(earned, 3)["progress"], 0);

    // The story tab's dot, and the quest button's, come with the claim and go with it.
    const auto hasDot = [](const nlohmann::json& state, const char* dot) {
        const auto& dots = state["dots"];
        return std::find(dots.begin(), dots.end(), dot) != dots.end();
    };
    const auto start = readJsonFile(out / "sq-start.json");
    // The dots are checked before the quest is earned too, since a dot that is always lit would
    // pass the checks on the earned dump.
    EXPECT_FALSE(hasDot(start, "StoryQuestTabDot")) << start["dots"].dump();
    EXPECT_FALSE(hasDot(start, "QuestButtonDot")) << start["dots"].dump();
    EXPECT_TRUE(hasDot(earned, "StoryQuestTabDot")) << earned["dots"].dump();
    EXPECT_TRUE(hasDot(earned, "QuestButtonDot")) << earned["dots"].dump();
    const auto claimedList = readJsonFile(out / "sq-claimed-list.json");
    EXPECT_FALSE(hasDot(claimedList, "StoryQuestTabDot")) << claimedList["dots"].dump();

    auto claimed = readJsonFile(out / "sq-claimed.json");
    // The claim pays 20 gems, measured from the dump taken just before it.
    EXPECT_EQ(gems(claimed), gems(earned) + 20);
    EXPECT_EQ(storyQuest(claimed, 1)["claimed"], true);
    EXPECT_EQ(claimed["screen"], "GamePlay");
    EXPECT_EQ(readJsonFile(out / "sq-go-adventure.json")["screen"], "Adventure");
    EXPECT_EQ(readJsonFile(out / "sq-go-summon.json")["screen"], "Gacha");
    const auto home = readJsonFile(out / "sq-go-home.json");
    EXPECT_EQ(home["screen"], "GamePlay");
    const auto shown = home["objects"].dump();
    // The quotes in the search text make it match the whole name and not part of a longer one.
    EXPECT_EQ(shown.find("\"DailyQuestPanel\""), std::string::npos) << "the quest window closed";
    resetGlobalState();

    {
        Platform::LogCapture log;
        ASSERT_EQ(playSceneScript(data, "story-quests-restart.txt", out, {"sq-restart.json"}, failure), 0) << failure;
        EXPECT_FALSE(log.containsError(""));
    }
    auto restarted = readJsonFile(out / "sq-restart.json");
    EXPECT_EQ(storyQuest(restarted, 1)["claimed"], true);
    EXPECT_EQ(storyQuest(restarted, 1)["claimable"], false);
    // The restart neither pays the reward again nor loses it.
    EXPECT_EQ(gems(restarted), gems(claimed));
    const auto objects = restarted["objects"].dump();
    // Searched without quotes, so longer names that begin this way, such as one ending in 10, must
    // be absent as well.
    EXPECT_EQ(objects.find("StoryQuestClaim1"), std::string::npos) << "a claimed quest offers no claim";
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
