/*
 * Plays one long script through a new player's home screen and then reads the dumps it left, from
 * the empty floor to the return from the last navigation screen. Everything happens in a single
 * run, so a dump shows the results of the steps before it, and amounts are checked against an
 * earlier dump. The log is captured from before the run starts, because the tickle and sleep
 * messages are looked up in it at the end.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// The home screen's runner script end to end: tickles, drops, the sweep's credit, the
// rub into sleep, the profile and every navigation screen and back.
TEST(RunnerHome, ANewPlayersHomeScreenFromTickleToEveryScreen) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    const std::vector<std::string> files = {
        "home-empty.json",       "home-drops.json",       "home-swept.json",       "home-sleep.json",
        "home-profile.json",     "home-renamed.json",     "home-collections.json", "home-adventure.json",
        "home-catmarket.json",   "home-gemstore.json",    "home-gacha.json",       "home-back.json",
        "home-empty.png",        "home-cat.png",          "home-tickled.png",      "home-drops.png",
        "home-swept.png",        "home-sleep.png",        "home-profile.png",      "home-profile-name.png",
        "home-profile-region.png", "home-collections.png", "home-back.png"};
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "home.txt", dir.path(), files, failure), 0) << failure;
    auto read = [&](const char* name) { return readJsonFile(dir.path() / name); };

    // A player with no cat yet sees an empty floor, not a broken screen.
    auto empty = read("home-empty.json");
    EXPECT_EQ(empty["screen"], "GamePlay");
    EXPECT_TRUE(empty["currentCat"].is_null());
    EXPECT_EQ(empty["loot"], nlohmann::json::array());

    auto drops = read("home-drops.json");
    // Stops the test here if the number of drops is wrong, since the cookie sum below counts on
    // exactly three.
    ASSERT_EQ(drops["loot"].size(), 3u);
    for (const auto& drop : drops["loot"]) EXPECT_TRUE(drop["frozen"].get<bool>());

    // Cat 30 is tier "B" at level 1: 7 cookies a piece.
    auto swept = read("home-swept.json");
    EXPECT_EQ(swept["loot"], nlohmann::json::array());
    // The sweep must pay 21 cookies; subtracting the earlier dump removes whatever the player
    // already had.
    EXPECT_EQ(swept["serviceBalances"]["COOKIES"].get<int>() - drops["serviceBalances"]["COOKIES"].get<int>(), 3 * 7);
    EXPECT_EQ(swept["catAnimation"], "idle");

    EXPECT_EQ(read("home-sleep.json")["catAnimation"], "sleep");

    auto profile = read("home-profile.json");
    EXPECT_EQ(profile["displayName"], "貓奴阿明");
    // Checked before the clipboard, because two null values would also compare equal.
    EXPECT_FALSE(profile["playerId"].is_null());
    EXPECT_EQ(profile["clipboard"], profile["playerId"]);
    // The currency bar's name follows the rename at once, with no restart.
    std::string barName = "(not shown)";
    // The document needs a name of its own: looping straight over the texts of a temporary would
    // leave the loop reading freed memory. If the bar's text is missing, barName keeps its
    // placeholder and the failure message says so.
    const auto renamed = read("home-renamed.json");
    for (const auto& text : renamed["texts"]) {
        if (text["name"] == "PlayerDisplayName") barName = text["text"].get<std::string>();
    }
    EXPECT_EQ(barName, "貓奴阿明");

    const std::pair<const char*, const char*> screens[] = {{"home-collections.json", "Collections"},
                                                           {"home-adventure.json", "Adventure"},
                                                           {"home-catmarket.json", "CatMarket"},
                                                           {"home-gemstore.json", "GemStore"},
                                                           {"home-gacha.json", "Gacha"}};
    // The file name is added to the message because the five checks share one line.
    for (const auto& [file, screen] : screens) EXPECT_EQ(read(file)["screen"], screen) << file;
    // The same screen name as in the first dump, so the way back ended on the home screen.
    EXPECT_EQ(read("home-back.json")["screen"], "GamePlay");

    EXPECT_TRUE(log.contains("Tickled Cat."));
    EXPECT_TRUE(log.contains("Cat sleeping."));
    EXPECT_FALSE(log.containsError("")) << "the run logged an error";
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
