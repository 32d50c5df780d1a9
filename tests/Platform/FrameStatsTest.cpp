/*
 * Feeds made-up start times and work durations to a FrameStats and checks its live readout,
 * refreshed as half seconds pass, and its period summary, which takePeriod hands over while
 * starting afresh. Times go in as seconds and come out as milliseconds.
 */
#include "Platform/FrameStats.hpp"

#include <gtest/gtest.h>

namespace Vellum::Platform {
namespace {

// A steady 100 frames per second, each frame working 2 ms but every 50th 20 ms.
FrameStats framesAt100PerSecond(int frames) {
    FrameStats stats;
    for (int i = 0; i < frames; ++i) stats.record(1000.0 + i * 0.01, i % 50 == 49 ? 0.020 : 0.002);
    return stats;
}

TEST(FrameStats, TheReadoutFollowsTheLastHalfSecond) {
    FrameStats stats;
    stats.record(5.0, 0.004);
    EXPECT_EQ(stats.currentRevision(), 0u) << "no figures before half a second has passed";
    stats = framesAt100PerSecond(120);
    // 120 frames span 1.19 seconds, so at least two half seconds have ended.
    EXPECT_GE(stats.currentRevision(), 2u);
    EXPECT_NEAR(stats.currentFramesPerSecond(), 100.0, 0.5);
    EXPECT_NEAR(stats.currentFrameMilliseconds(), 2.0, 1e-9) << "the median, not the slow frames";
}

TEST(FrameStats, APeriodGivesTheRateTheMedianAndThe99thPercentile) {
    FrameStats stats = framesAt100PerSecond(6001);
    const auto period = stats.takePeriod();
    EXPECT_EQ(period.frames, 6001u);
    // 6001 frames have 6000 gaps of 10 ms between them. The rate must count gaps: 6001 / 60 would
    // give 100.017 and miss the tolerance.
    EXPECT_NEAR(period.seconds, 60.0, 1e-6);
    EXPECT_NEAR(period.framesPerSecond, 100.0, 1e-6);
    EXPECT_NEAR(period.medianMilliseconds, 2.0, 1e-9);
    // 120 of the 6001 frames are slow, twice as many as the top 1%.
    EXPECT_NEAR(period.p99Milliseconds, 20.0, 1e-9) << "2% of the frames are slow";
    // The next period starts empty.
    EXPECT_LT(stats.periodStart(), 0);
    EXPECT_EQ(stats.takePeriod().frames, 0u);
    EXPECT_EQ(describePeriod(period, 150u << 20),
              "Frames: 100.0 per second, frame time median 2.00 ms, 99th percentile 20.00 ms, RSS 150.0 MB");
}

TEST(FrameStats, ALongPeriodKeepsItsLatestFrames) {
    FrameStats stats;
    const std::size_t frames = FrameStats::kPeriodCapacity * 2;
    for (std::size_t i = 0; i < frames; ++i) stats.record(static_cast<double>(i) * 0.001, i < frames / 2 ? 0.050 : 0.001);
    const auto period = stats.takePeriod();
    EXPECT_EQ(period.frames, frames);
    EXPECT_NEAR(period.p99Milliseconds, 1.0, 1e-9);
}

}  // namespace
}  // namespace Vellum::Platform
