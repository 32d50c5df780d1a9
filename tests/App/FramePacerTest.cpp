/*
 * Tests that the pacer holds the frame rate, using a simulated clock so that no real time passes.
 * pacedRate() runs a loop of work and wait and counts the frames; the last test feeds it the
 * target that Global sets in a running engine.
 */
#include "App/FramePacer.hpp"
#include "Framework/Global.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace Vellum::Testing {
namespace {

using App::FramePacer;
using namespace std::chrono_literals;

// Frames per second over `seconds` of simulated time, each frame's own work taking `work`.
double pacedRate(int target, int cap, FramePacer::Clock::duration work, double seconds = 3) {
    FramePacer::Clock::time_point now{};
    FramePacer::Timing timing;
    timing.now = [&now] { return now; };
    // Sleeping just moves the clock forward. A moment already past leaves it alone, so time never
    // runs backwards after a slow frame.
    timing.sleepUntil = [&now](FramePacer::Clock::time_point until) {
        if (until > now) now = until;
    };
    FramePacer pacer(cap, timing);
    const auto end = now + std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(seconds));
    int frames = 0;
    while (now < end) {
        now += work;  // the frame itself
        pacer.wait(target);
        ++frames;
    }
    return frames / seconds;
}

TEST(FramePacer, HoldsTheTargetRateCappedByFpsUnlessFramesTakeLonger) {
    struct Case {
        const char* name;
        int target;
        int cap;
        FramePacer::Clock::duration work;
        double fps;
    };
    // The lower of target and cap wins, a cap of 0 means none, and a target of -1 falls back to
    // 60. Frames of 5 ms allow at most 1000 / 5 = 200 a second, whatever the target.
    const Case cases[] = {
        {"the game's target", 300, 0, 1ms, 300},
        {"capped by --fps", 300, 60, 1ms, 60},
        {"a cap above the target", 60, 300, 1ms, 60},
        {"no target set", -1, 0, 1ms, 60},
        {"frames slower than the target", 300, 0, 5ms, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One percent is allowed because only whole frames are counted: at 60 a second, one frame
        // more or less in 180 is about half a percent.
        EXPECT_NEAR(pacedRate(c.target, c.cap, c.work), c.fps, c.fps * 0.01);
    }
    // One long stall does not make the next frames rush to catch up.
    EXPECT_NEAR(pacedRate(300, 0, 250ms, 1), 4, 1);
}

class FramePacerWithGlobal : public EngineFixture {};

TEST_F(FramePacerWithGlobal, AWindowRunsAtTheRateGlobalSets) {
    engine->createObject("Root").addComponent<Global>();
    // Global sets the rate while frames run, so the target is read only after this.
    frames();
    const int target = engine->time().targetFrameRate();
    EXPECT_EQ(FramePacer::rate(target, 0), 300);
    EXPECT_NEAR(pacedRate(target, 0, 1ms), 300, 3);
}

}  // namespace
}  // namespace Vellum::Testing
