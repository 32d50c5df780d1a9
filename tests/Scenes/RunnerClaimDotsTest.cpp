#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

// tests/Scenes/scripts/claim-dots.txt: the quest dots come with a finished daily quest and go
// with its claim; the mailbox's dot shows for the listed mail until the mailbox is opened and,
// for a mail that gives something, until it is claimed; the all-quests reward's dots come at 7/7
// and go with its claim. Beside them: the currency bar counting a claim's cookies up.
TEST(RunnerClaimDots, EachDotShowsWhileItsClaimIsPossibleAndGoesOnceClaimed) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "claim-dots.txt", dir.path(),
                              {"dots-start.json", "dots-earned.json", "dots-paying.json", "dots-held.json", "dots-counting.json", "dots-claimed.json", "dots-mail-read.json",
                               "dots-mail-claimed.json", "dots-all-ready.json", "dots-all-claimed.json", "dots-start.png",
                               "dots-earned.png", "dots-quest-window.png", "dots-mail-read.png", "dots-all-ready.png"},
                              failure, "2026-12-22T12:00:00"),
              0)
        << failure;
    const auto dots = [&](const char* file) { return readJsonFile(dir.path() / file)["dots"]; };
    const auto start = readJsonFile(dir.path() / "dots-start.json");
    ASSERT_FALSE(start["mail"].empty()) << "the shipped mailbox lists a mail";
    EXPECT_EQ(start["dots"], nlohmann::json::array({"MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-earned.json"), nlohmann::json::array({"QuestButtonDot", "DailyQuestTabDot", "MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-claimed.json"), nlohmann::json::array({"MailboxButtonDot"}));
    EXPECT_EQ(dots("dots-mail-read.json"), nlohmann::json::array({"MailboxButtonDot"})) << "its tickets wait";
    EXPECT_EQ(dots("dots-mail-claimed.json"), nlohmann::json::array());
    // At 7/7, with every ordinary daily quest claimed, the all-quests reward alone lights the
    // daily tab and the quest button; its claim takes the tab's dot, and the button's stays only
    // for the story quests the same actions advanced.
    const auto has = [](const nlohmann::json& state, const char* dot) {
        return std::find(state["dots"].begin(), state["dots"].end(), dot) != state["dots"].end();
    };
    const auto allReady = readJsonFile(dir.path() / "dots-all-ready.json");
    const auto& daily = allReady["dailyQuests"];
    ASSERT_EQ(daily.size(), 8u) << daily.dump();
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(daily[i]["completed"], true) << daily[i].dump();
    EXPECT_EQ(daily[7]["progress"], 7);
    EXPECT_EQ(daily[7]["completed"], false);
    EXPECT_TRUE(has(allReady, "DailyQuestTabDot")) << allReady["dots"].dump();
    EXPECT_TRUE(has(allReady, "QuestButtonDot")) << allReady["dots"].dump();
    const auto allClaimed = readJsonFile(dir.path() / "dots-all-claimed.json");
    EXPECT_EQ(allClaimed["dailyQuests"][7]["completed"], true);
    EXPECT_FALSE(has(allClaimed, "DailyQuestTabDot")) << allClaimed["dots"].dump();
    EXPECT_EQ(has(allClaimed, "QuestButtonDot"), has(allClaimed, "StoryQuestTabDot")) << allClaimed["dots"].dump();

    // The currency bar counts to a claim's balance: the dump's balance is the new one at once;
    // the bar's figure waits under the quest window, counts once the window is gone, and arrives.
    const auto figure = [&](const char* file) { return readJsonFile(dir.path() / file)["currencyBar"]["cookies"].get<std::int64_t>(); };
    const auto before = start["balances"]["COOKIES"].get<std::int64_t>();
    const auto paid = readJsonFile(dir.path() / "dots-paying.json")["balances"]["COOKIES"].get<std::int64_t>();
    EXPECT_EQ(paid, before + 10000);
    EXPECT_EQ(figure("dots-paying.json"), before);
    EXPECT_EQ(figure("dots-held.json"), before) << "under the window";
    EXPECT_GT(figure("dots-counting.json"), before);
    EXPECT_LT(figure("dots-counting.json"), paid);
    const auto claimed = readJsonFile(dir.path() / "dots-claimed.json");
    EXPECT_EQ(claimed["currencyBar"]["cookies"], paid);
    EXPECT_EQ(claimed["currencyBar"]["gems"], claimed["balances"]["GEMS"]);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
