/*
 * Plays a script that taps the star upgrade of a cat beyond the cost table's last row, and checks
 * the price and the button before and after the tap. The page dump holds the state just ahead of
 * the upgrade and the upgraded dump the state behind it.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

// Exact match against the dump's object names, so a longer name holding this one is not found.
bool listed(const nlohmann::json& objects, const char* name) {
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}

// tests/Scenes/scripts/star-upgrade-past-20.txt: a level-25 cat with full fragments is offered
// the star upgrade, and the tap upgrades it at the cost table's last row (tier B: 120000).
TEST(RunnerStarUpgrade, ALevel25CatWithFullFragmentsUpgradesAtTheLastRowsPrice) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "star-upgrade-past-20.txt", dir.path(),
                              {"star-level25.json", "star-page.json", "star-upgraded.json", "star-page.png",
                               "star-upgraded.png"},
                              failure),
              0)
        << failure;
    // The precondition of the case: at a lower level the price could come from an ordinary row.
    EXPECT_EQ(readJsonFile(dir.path() / "star-level25.json")["catLevel"], 25);
    const auto page = readJsonFile(dir.path() / "star-page.json");
    const auto upgraded = readJsonFile(dir.path() / "star-upgraded.json");
    EXPECT_TRUE(listed(page["objects"], "StarUpgradeButton"));
    EXPECT_EQ(page["serviceBalances"]["COOKIES"], 200000);
    // 200000 - 120000 leaves 80000; another row's price or a second charge would leave a different
    // balance.
    EXPECT_EQ(upgraded["serviceBalances"]["COOKIES"], 200000 - 120000);
    EXPECT_FALSE(listed(upgraded["objects"], "StarUpgradeButton")) << "the fragments were spent";
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
