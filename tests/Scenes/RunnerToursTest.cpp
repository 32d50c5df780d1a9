#include "Platform/Log.hpp"
#include "Support/GlobalStateReset.hpp"
#include "Support/ScriptPlay.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Vellum::Testing {
namespace {

// A long session: twenty tours of every screen (tour.txt) in one game. Whatever a screen
// makes it must let go when the player leaves it, so after every tour the game holds
// exactly what it held after the first: the same scene objects and components, bus
// listeners, running routines and textures.
TEST(RunnerTours, TwentyToursOfEveryScreenLeaveNothingBehind) {
    resetGlobalState();
    Platform::Log::setStderrEnabled(false);
    TempDirectory dir;
    Platform::LogCapture log;
    std::string failure;
    {
        ScriptSession game(dir.path() / "data");
        ASSERT_TRUE(game.started());
        game.drawEvery(15);
        ASSERT_EQ(game.play("tour-setup.txt", dir.path(), {"tour-start.json"}, failure), 0) << failure;

        constexpr int kTours = 20;
        nlohmann::json first;
        for (int tour = 1; tour <= kTours; ++tour) {
            const std::string file = "tour-" + std::to_string(tour) + ".json";
            ASSERT_EQ(game.play("tour.txt", dir.path(), {"tour.json"}, failure), 0) << "tour " << tour << ": " << failure;
            std::filesystem::rename(dir.path() / "tour.json", dir.path() / file);
            auto state = readJsonFile(dir.path() / file);
            ASSERT_EQ(state["screen"], "GamePlay") << file;
            const auto& engine = state["engine"];
            ASSERT_TRUE(engine.is_object()) << file;
            if (tour == 1) {
                first = engine;
                continue;
            }
            for (const char* figure : {"objects", "components", "listeners", "routines", "textures"}) {
                EXPECT_EQ(engine[figure], first[figure]) << figure << " after tour " << tour << " (first: " << first.dump()
                                                         << ", now: " << engine.dump() << ")";
            }
            if (HasFailure()) break;
        }
    }
    EXPECT_FALSE(log.containsError("")) << "the run logged an error";
    resetGlobalState();
}

}  // namespace
}  // namespace Vellum::Testing
