/*
 * Plays a script that runs short of summon tickets and then of cookies, and checks from two dumps
 * which screen each shortfall leads to and that its panel has closed.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace Vellum::Testing {
namespace {

TEST(RunnerShortfall, TheTicketShortfallLeadsToTheGemStoreAndTheCookieOneBackToTheCat) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    // Screenshots and dumps go where shotsDirectory says, while the player's data stays in the
    // temporary directory, so the dumps have to be read back from `out`.
    const std::filesystem::path out = shotsDirectory(dir.path());
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "shortfall-ways.txt", out,
                              {"sf-store.json", "sf-home.json", "sf-tickets.png", "sf-store.png", "sf-cookies.png",
                               "sf-home.png"},
                              failure),
              0)
        << failure;
    auto store = readJsonFile(out / "sf-store.json");
    EXPECT_EQ(store["screen"], "GemStore");
    // Reaching the store is not enough: the panel that led there must be gone as well.
    EXPECT_FALSE(dumpShows(store, "SummonTicketInsufficientPanel"));
    auto home = readJsonFile(out / "sf-home.json");
    EXPECT_EQ(home["screen"], "GamePlay");
    EXPECT_FALSE(dumpShows(home, "CookieInsufficientPanel"));
    EXPECT_FALSE(dumpShows(home, "GiftList")) << "the gift list steps aside for the cat";
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
