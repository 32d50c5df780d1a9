#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

namespace Vellum::Testing {
namespace {

// grant, own-cat, own-gift, pause and resume reach the economy and the managers, and a
// cat owned twice pays star fragments the second time instead of a second record.
TEST(RunnerPlayerSetup, ScriptVerbsGoThroughTheGamesManagers) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    Platform::LogCapture log;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "player-setup.txt", dir.path(), {"player-setup-state.json"},
                              failure),
              0)
        << failure;
    auto state = readJsonFile(dir.path() / "player-setup-state.json");
    EXPECT_EQ(state["serviceBalances"]["COOKIES"], 500);
    EXPECT_EQ(state["serviceBalances"]["GEMS"], 2139999999);
    EXPECT_EQ(state["balances"]["GEMS"], 2139999999);
    EXPECT_EQ(state["ownedCats"], nlohmann::json::array({30}));
    EXPECT_FALSE(state["currentCat"].is_null());
    EXPECT_EQ(state["gifts"]["100"], 3);
    EXPECT_EQ(state["screen"], "GamePlay");
    EXPECT_TRUE(log.contains("is already owned; +"));
    EXPECT_TRUE(log.contains("Script: the app went to the background"));
    EXPECT_FALSE(log.containsError(""));
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
