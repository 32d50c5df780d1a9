/*
 * Checks that random numbers repeat for a given seed and keep to their ranges, and that game time
 * and real time part ways as they should. The time tests advance the engine in fixed steps through
 * the fixture, or move a manual clock by hand and call step() to see how a frame's length is
 * derived from it.
 */
#include "Platform/Clock.hpp"
#include "Platform/GameTime.hpp"
#include "Platform/RandomSource.hpp"
#include "Support/EngineFixture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace Vellum::Platform {
namespace {

TEST(RandomSourceTest, TheSameSeedGivesTheSameSequence) {
    RandomSource a(42), b(42), c(43);
    std::vector<float> fa, fb, fc;
    for (int i = 0; i < 50; ++i) {
        fa.push_back(a.range(0.0f, 10.0f));
        fb.push_back(b.range(0.0f, 10.0f));
        fc.push_back(c.range(0.0f, 10.0f));
    }
    EXPECT_EQ(fa, fb);
    EXPECT_NE(fa, fc);
    a.setSeed(42);
    EXPECT_EQ(a.range(0.0f, 10.0f), fa[0]) << "re-seeding restarts the sequence";
}

TEST(RandomSourceTest, FloatsFallInTheClosedRangeAndIntegersInTheHalfOpenRange) {
    RandomSource random(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        float f = random.range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
        // Integer arguments pick the overload that leaves out its upper bound, so 6 must not
        // appear, while the float range may return 2.5.
        int n = random.range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        ints.insert(n);
    }
    // With three values and 2000 draws, a missing one points to a wrong range and not to chance.
    EXPECT_EQ(ints, (std::set<int>{3, 4, 5})) << "every value of the range comes up";

    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f) << "a closed range of one point";
    float swapped = random.range(5.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 5.0f);
    EXPECT_EQ(random.range(4, 4), 4) << "an empty integer range gives its minimum";
    // A reversed integer range counts as empty and gives its first argument, unlike the float
    // range above, which accepts swapped bounds.
    EXPECT_EQ(random.range(9, 2), 9);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(random.range(0, 1), 0);
}

class TimeTest : public Testing::EngineFixture {};

TEST_F(TimeTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
    frames(60);
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_NEAR(Time::time(), 1.0, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-5);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kStep);

    Time::setTimeScale(0.5f);
    frames(60);
    EXPECT_FLOAT_EQ(Time::deltaTime(), kStep * 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kStep);
    // One second at full scale and one at half scale add up to 1 + 0.5 = 1.5.
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0, 1e-5);

    Time::setTimeScale(0);
    frames(60);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::time(), 1.5, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3.0, 1e-5);
    Time::setTimeScale(-2);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale is taken as zero";

    EXPECT_EQ(engine->time().targetFrameRate(), -1);
    engine->time().setTargetFrameRate(300);
    EXPECT_EQ(engine->time().targetFrameRate(), 300);
}

TEST_F(TimeTest, AFrameWithoutAFixedStepLastsAsLongAsTheClockSaysUpToAQuarterSecond) {
    // The engine hands out its clock as const. The cast to a reference throws if it is not a
    // ManualClock, so a changed fixture fails here at once.
    auto& clock = const_cast<ManualClock&>(dynamic_cast<const ManualClock&>(engine->clock()));
    clock.advance(0.1);
    engine->step();
    EXPECT_NEAR(Time::deltaTime(), 0.1f, 1e-6);
    clock.advance(5.0);
    engine->step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.25f) << "a long stall does not become one huge frame";
    // The quarter-second cap applies to the frame's length alone; real time keeps the full 0.1 +
    // 5.0.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.1, 1e-9);
    // The clock has not moved since the last step, so this frame lasts zero seconds but is still
    // counted.
    engine->step();
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 3u);

    seconds(1.0);
    EXPECT_EQ(Time::frameCount(), 63u) << "one second at the fixed step is sixty frames";
}

TEST_F(TimeTest, TheEngineSeedMakesRunsRepeatable) {
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    // A restarted engine has to begin the shared Random sequence again from its seed; without the
    // restart the second list would simply continue the first.
    restartEngine();
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace Vellum::Platform
