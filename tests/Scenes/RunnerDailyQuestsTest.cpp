/*
 * Plays a scripted run that starts at 23:50 on 22 December 2026 and crosses 04:00, then a second
 * script on the same data directory at 09:00, and checks the JSON dumps the two runs wrote.
 * Payments are checked as differences between two dumps, so the starting balances do not matter.
 * The shared data directory is what makes the second run a restart: global state is reset between
 * the two, so the settings and quests it shows must have been saved.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vellum::Testing {
namespace {

const std::vector<std::string> kFiles = {
    "dq-start.json", "dq-earned.json", "dq-claimed.json", "dq-0359.json", "dq-0401.json", "dq-reclaimed.json",
    "dq-music-off.json", "dq-mailbox.json", "dq-daily.png", "dq-reward.png", "dq-claimed.png", "dq-story.png", "dq-story-end.png",
    "dq-new-day.png", "dq-settings.png", "dq-settings-music-off.png", "dq-mailbox.png",
};

// Returns a copy of the quest, or a JSON null when the id is not listed. Indexing that null
// temporary gives another null, so a missing quest fails the expectation that uses it instead of
// throwing.
nlohmann::json questById(const nlohmann::json& state, int id) {
    for (const auto& quest : state["dailyQuests"]) {
        if (quest["id"] == id) return quest;
    }
    return nullptr;
}

// A value that is not a number, such as null, comes back as -1.
std::int64_t balance(const nlohmann::json& state, const char* currency) {
    const auto& value = state["serviceBalances"][currency];
    return value.is_number() ? value.get<std::int64_t>() : -1;
}

// The script: earn, claim, cross 04:00, earn and claim again, music off, restart.
TEST(RunnerDailyQuests, TheGameDayStartsOverAtFourWithOneTicketAndSettingsOutliveARestart) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const auto data = dir.path() / "data";
    const std::filesystem::path out = shotsDirectory(dir.path());
    std::string failure;
    {
        Platform::LogCapture log;
        ASSERT_EQ(playSceneScript(data, "daily-quests.txt", out, kFiles, failure, "2026-12-22T23:50:00"), 0) << failure;
        EXPECT_FALSE(log.containsError("")) << "an error line";
        // One for the first start, one for crossing 04:00.
        EXPECT_EQ(log.count("A new game day"), 2u);
    }
    auto start = readJsonFile(out / "dq-start.json");
    EXPECT_EQ(start["lastDayOfYear"], 356) << "the first start refreshes at once";

    auto earned = readJsonFile(out / "dq-earned.json");
    EXPECT_EQ(questById(earned, 130)["progress"], 5);
    EXPECT_EQ(questById(earned, 133)["progress"], 10);
    EXPECT_EQ(questById(earned, 133)["target"], 10);

    auto claimed = readJsonFile(out / "dq-claimed.json");
    EXPECT_EQ(balance(claimed, "COOKIES"), balance(earned, "COOKIES") + 10000);
    EXPECT_EQ(questById(claimed, 130)["completed"], true);
    EXPECT_EQ(questById(claimed, 137)["progress"], 1);

    auto beforeFour = readJsonFile(out / "dq-0359.json");
    // At 03:59 the calendar already says 23 December, but the game day is still the one that began
    // on the 22nd, day 356 of 2026. Claimed quests, progress and tickets must therefore be
    // untouched.
    EXPECT_EQ(beforeFour["lastDayOfYear"], 356);
    EXPECT_EQ(questById(beforeFour, 130)["completed"], true);
    EXPECT_EQ(questById(beforeFour, 133)["progress"], 10);
    EXPECT_EQ(balance(beforeFour, "ADVENTURETICKETS"), balance(claimed, "ADVENTURETICKETS"));

    auto afterFour = readJsonFile(out / "dq-0401.json");
    EXPECT_EQ(afterFour["lastDayOfYear"], 357);
    for (const auto& quest : afterFour["dailyQuests"]) {
        EXPECT_EQ(quest["progress"], 0) << quest.dump();
        EXPECT_EQ(quest["completed"], false) << quest.dump();
    }
    // The difference is taken from the 03:59 dump, so it holds just what the new day paid.
    EXPECT_EQ(balance(afterFour, "ADVENTURETICKETS"), balance(beforeFour, "ADVENTURETICKETS") + 1);

    auto reclaimed = readJsonFile(out / "dq-reclaimed.json");
    EXPECT_EQ(questById(reclaimed, 130)["completed"], true);
    // The same quest pays its 10000 cookies a second time because the new day cleared its
    // completed flag.
    EXPECT_EQ(balance(reclaimed, "COOKIES"), balance(afterFour, "COOKIES") + 10000);

    auto musicOff = readJsonFile(out / "dq-music-off.json");
    EXPECT_EQ(musicOff["settings"]["music"], false);
    EXPECT_EQ(musicOff["settings"]["musicDecibels"], -80.0);
    // Sound effects stay on, which shows that the music switch changes its own setting alone.
    EXPECT_EQ(musicOff["settings"]["sfx"], true);
    EXPECT_EQ(readJsonFile(out / "dq-mailbox.json")["mail"], nlohmann::json::array({1}));
    resetGlobalState();

    {
        Platform::LogCapture log;
        // 09:00 on 23 December lies in the game day that began at 04:00 in the first run, so this
        // start must not announce a new one or clear the quests.
        ASSERT_EQ(playSceneScript(data, "daily-quests-restart.txt", out,
                                  {"dq-restart.json", "dq-restart-settings.png"}, failure, "2026-12-23T09:00:00"),
                  0)
            << failure;
        EXPECT_FALSE(log.containsError(""));
        EXPECT_FALSE(log.contains("A new game day"));
    }
    auto restarted = readJsonFile(out / "dq-restart.json");
    EXPECT_EQ(restarted["settings"]["music"], false);
    EXPECT_EQ(restarted["settings"]["musicDecibels"], -80.0);
    EXPECT_EQ(questById(restarted, 130)["completed"], true);
    EXPECT_EQ(questById(restarted, 130)["progress"], 5);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
