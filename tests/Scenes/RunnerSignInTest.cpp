/*
 * Plays two runs on one data directory: a new player signs up, then a later run must get in
 * through the cached sign-in. playScript() builds a headless game session, points the script's
 * dump at a file in the test's temporary directory and runs the script; readDump() loads the
 * result. The data directory is what links the runs, since global state is reset between them. The
 * log shows which sign-in path was taken, and the dumps show the player and the objects present.
 */
#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace Vellum::Testing {
namespace {

// Plays one of the sign-in scripts as `vellum --headless --script` would, on `dataDir`,
// writing its dump to `dumpFile`. Returns the runner's status.
int playScript(const std::filesystem::path& dataDir, const char* scriptName, const char* dumpName,
               const std::filesystem::path& dumpFile, std::string& failure) {
    // A script that cannot be opened reads as empty text, so it is caught by the search for the
    // dump name below.
    std::ifstream in(sourceDir() / "Scenes" / "scripts" / scriptName);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = script.find(dumpName);
    // Without this check, a renamed dump in the script would be written somewhere else and the
    // test would later fail on a missing file with no clear cause.
    if (at == std::string::npos) {
        failure = std::string("the script does not dump ") + dumpName;
        return 1;
    }
    // The first occurrence is the one replaced, so the script should name its dump once. The
    // quotes keep a path with spaces together.
    script.replace(at, std::string(dumpName).size(), "\"" + dumpFile.string() + "\"");

    App::AppOptions options;
    options.headless = true;
    options.dataDirectory = dataDir.string();
    // A fixed seed makes the random choices of both runs repeatable.
    options.seed = 7;
    options.seedGiven = true;
    App::GameSession session(options, /*manualClock=*/true);
    std::string error;
    // The presentation is installed before the session starts. It is also declared after the
    // session, so it is destroyed first, while the engine it was installed on still exists.
    auto presentation = Platform::installPresentation(session.engine(), Platform::PresentationOptions{}, error);
    if (!presentation.input) {
        failure = "no presentation: " + error;
        return 1;
    }
    if (!session.start()) {
        failure = "Startup did not load";
        return 1;
    }
    App::ScriptRunner runner(session.engine());
    int status = runner.runText(script);
    failure = runner.failure();
    return status;
}

// Exceptions are turned off for the parse, so a missing or malformed dump gives a discarded JSON
// value instead of throwing here.
nlohmann::json readDump(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(RunnerSignIn, ANewPlayerSignsUpAndTheNextRunUsesTheCachedSignIn) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    // Both runs use this same directory; giving the second run another one would make it a new
    // player again.
    const auto data = dir.path() / "data";
    std::string failure;
    {
        // Each run has a log capture in a block of its own, so lines from the sign-up cannot
        // affect the check that the second run reports no missing sign-in.
        Platform::LogCapture log;
        ASSERT_EQ(playScript(data, "sign-up.txt", "sign-up-state.json", dir.path() / "first.json", failure), 0)
            << failure;
        EXPECT_TRUE(log.contains("No cached sign-in: showing the sign-in buttons"));
        EXPECT_FALSE(log.containsError(""));
    }
    auto first = readDump(dir.path() / "first.json");
    EXPECT_EQ(first["displayName"], "小貓咪");
    EXPECT_EQ(first["isFirstTimePlay"], true);
    EXPECT_EQ(first["scenes"], nlohmann::json::array({"GamePlay"}));
    // This clears what the first run left in memory, so that the second has to find the player
    // through the data directory.
    resetGlobalState();

    {
        Platform::LogCapture log;
        ASSERT_EQ(playScript(data, "returning-player.txt", "returning-state.json", dir.path() / "second.json",
                             failure),
                  0)
            << failure;
        EXPECT_TRUE(log.contains("Attempt to auto-login with cached user"));
        EXPECT_FALSE(log.contains("No cached sign-in"));
        EXPECT_FALSE(log.containsError(""));
    }
    auto second = readDump(dir.path() / "second.json");
    EXPECT_EQ(second["displayName"], "小貓咪");
    auto objects = second["objects"].get<std::vector<std::string>>();
    // A returning player must not be left with the terms, the name prompt or the sign-in button,
    // so none of these may be among the dumped objects.
    for (const char* panel : {"TOSPanel", "ChooseNamePanel", "AnonymousSignInButton"}) {
        EXPECT_EQ(std::find(objects.begin(), objects.end(), panel), objects.end()) << panel;
    }
    resetGlobalState();
    Platform::Log::setStderrEnabled(true);
}

}  // namespace
}  // namespace Vellum::Testing
