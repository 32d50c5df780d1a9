#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// A new player past the tutorial spends one of three tickets on an adventure, finds a cat
// and a yarn ball, and makes the cat the home cat from the collection book.
TEST(RunnerAdventure, ARunFindsACatThatBecomesTheHomeCat) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    const std::vector<std::string> outputs = {
        "adventure-state.json",  "collection-state.json", "adventure-map.png",      "adventure-last-map.png",
        "adventure-run.png",     "adventure-closing.png", "adventure-reward.png",   "adventure-unlocked.png",
        "collection-book.png",   "collection-cat-page.png", "home-with-new-cat.png"};
    ASSERT_EQ(playSceneScript(dir.path() / "data", "adventure-and-collection.txt", dir.path(), outputs, failure), 0)
        << failure;

    auto run = readJsonFile(dir.path() / "adventure-state.json");
    ASSERT_EQ(run["ownedCats"].size(), 1u) << "a new player's first find is a new cat";
    EXPECT_EQ(run["gifts"]["100"], 1) << "one yarn ball";
    // Three granted, one from the day's first refresh, one spent.
    EXPECT_EQ(run["serviceBalances"]["ADVENTURETICKETS"], 3);
    EXPECT_EQ(run["adventure"]["tickets"], 3);
    EXPECT_EQ(run["adventure"]["mapIndex"], 0);
    EXPECT_FALSE(run["adventure"]["running"]);
    EXPECT_EQ(run["rewards"].size(), 2u);

    auto home = readJsonFile(dir.path() / "collection-state.json");
    EXPECT_EQ(home["screen"], "GamePlay");
    EXPECT_FALSE(home["currentCat"].is_null());
    EXPECT_TRUE(log.contains("Cat Saved!"));
    EXPECT_TRUE(log.contains("Change cat to :" + home["currentCat"].get<std::string>()));
    EXPECT_TRUE(log.contains("goto page: 6")) << "paged to the last map";
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
