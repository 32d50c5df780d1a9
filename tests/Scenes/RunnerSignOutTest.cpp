/*
 * Plays the sign-out script once and compares four dumps from it: the question on screen, after
 * cancelling, after exporting the save, and after confirming. The player id in the first dump is
 * the reference for the other three, which must keep it until the confirm and lose it afterwards.
 */
#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vellum::Testing {
namespace {

// Matches whole names: an object whose name merely contains `name` does not count.
bool listed(const nlohmann::json& objects, const char* name) {
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}

// tests/Scenes/scripts/sign-out.txt: an anonymous player is asked; cancelling keeps the player,
// the offer exports the save, confirming signs out.
TEST(RunnerSignOut, AnAnonymousPlayerIsAskedFirstAndOnlyAConfirmSignsOut) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    std::string failure;
    ASSERT_EQ(playSceneScript(dir.path() / "data", "sign-out.txt", dir.path(),
                              {"sign-out-confirm.png", "sign-out-asked.json", "sign-out-cancelled.json",
                               "sign-out-exported.json", "sign-out-done.json"},
                              failure),
              0)
        << failure;
    const auto asked = readJsonFile(dir.path() / "sign-out-asked.json");
    const auto cancelled = readJsonFile(dir.path() / "sign-out-cancelled.json");
    const auto exported = readJsonFile(dir.path() / "sign-out-exported.json");
    const auto done = readJsonFile(dir.path() / "sign-out-done.json");
    // Taken while the question is still open, before any answer. It must not be empty, or the
    // comparisons below would prove nothing.
    const std::string player = asked["playerId"];
    EXPECT_FALSE(player.empty());
    EXPECT_TRUE(listed(asked["objects"], "SignOutConfirmPanel"));
    EXPECT_TRUE(listed(asked["objects"], "ConfirmSignOutButton"));
    EXPECT_TRUE(listed(asked["objects"], "CancelSignOutButton"));

    EXPECT_FALSE(listed(cancelled["objects"], "SignOutConfirmPanel"));
    EXPECT_TRUE(listed(cancelled["objects"], "SettingsPanel"));
    EXPECT_EQ(cancelled["playerId"], player);

    // Exporting closes the question as cancelling does, and leaves the player signed in.
    EXPECT_FALSE(listed(exported["objects"], "SignOutConfirmPanel"));
    EXPECT_EQ(exported["playerId"], player);
    EXPECT_FALSE(exported["saveTransfer"]["shownPath"].get<std::string>().empty());

    EXPECT_TRUE(listed(done["objects"], "AnonymousSignInButton"));
    // Passes for an empty id as well as for another player's; what matters is that the old one is
    // gone.
    EXPECT_NE(done["playerId"], player);
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
