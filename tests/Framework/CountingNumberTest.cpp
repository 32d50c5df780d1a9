#include "Framework/CountingNumber.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Vellum {
namespace {

constexpr float kFrame = 1.0f / 60;

// Plays frames until the figure settles; returns what was shown at each frame.
std::vector<std::int64_t> playOut(CountingNumber& number, int limit = 600) {
    std::vector<std::int64_t> shown;
    while (number.counting() && limit-- > 0) {
        number.advance(kFrame);
        shown.push_back(number.shown());
    }
    return shown;
}

// Up and down, one step and the largest balances: the figure leaves the old value at once,
// moves only toward the new one, never overshoots, and lands on it within its time.
TEST(CountingNumber, CountsFromTheOldFigureToTheNewOneWithoutOvershooting) {
    const struct {
        std::int64_t from, to;
    } cases[] = {{1000, 400}, {400, 1000}, {0, 1}, {7, 6}, {0, 2139999999}, {2139999999, 0}};
    for (const auto& c : cases) {
        CountingNumber number;
        number.countTo(c.from);
        EXPECT_EQ(number.shown(), c.from) << "the first figure shows at once";
        number.countTo(c.to);
        EXPECT_EQ(number.shown(), c.from) << c.from << " -> " << c.to;
        EXPECT_EQ(number.target(), c.to);

        const auto shown = playOut(number);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.to);
        EXPECT_LE(static_cast<float>(shown.size()) * kFrame, CountingNumber::secondsFor(c.to - c.from) + kFrame);
        std::int64_t last = c.from;
        for (auto value : shown) {
            if (c.to > c.from) {
                EXPECT_GE(value, last);
                EXPECT_LE(value, c.to);
            } else {
                EXPECT_LE(value, last);
                EXPECT_GE(value, c.to);
            }
            last = value;
        }
        if (std::abs(c.to - c.from) > 100) {
            EXPECT_NE(shown[shown.size() / 2], c.to) << "still counting half way: " << c.from << " -> " << c.to;
        }
    }
}

// A large change takes longer than a small one but runs faster, and never more than a second.
TEST(CountingNumber, ALargeChangeCountsFasterAndNeverLong) {
    EXPECT_FLOAT_EQ(CountingNumber::secondsFor(0), 0);
    EXPECT_FLOAT_EQ(CountingNumber::secondsFor(1), CountingNumber::kShortestSeconds);
    EXPECT_FLOAT_EQ(CountingNumber::secondsFor(-1), CountingNumber::kShortestSeconds);
    float lastSeconds = 0;
    double lastRate = 0;
    for (std::int64_t delta : {1LL, 10LL, 600LL, 10000LL, 1000000LL, 2139999999LL}) {
        const float seconds = CountingNumber::secondsFor(delta);
        EXPECT_GE(seconds, lastSeconds) << delta;
        EXPECT_LE(seconds, CountingNumber::kLongestSeconds) << delta;
        const double rate = static_cast<double>(delta) / seconds;
        EXPECT_GT(rate, lastRate) << delta;
        lastSeconds = seconds;
        lastRate = rate;
    }
}

// A second change while counting goes on from the figure shown, with no jump back; a snap
// ends the counting where it is told.
TEST(CountingNumber, AChangeWhileCountingGoesOnFromTheShownFigure) {
    CountingNumber number;
    number.countTo(0);
    number.countTo(1000);
    for (int i = 0; i < 10; ++i) number.advance(kFrame);
    const auto midway = number.shown();
    ASSERT_GT(midway, 0);
    ASSERT_LT(midway, 1000);

    number.countTo(500);
    EXPECT_EQ(number.shown(), midway);
    const auto shown = playOut(number);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 500);
    for (auto value : shown) EXPECT_TRUE(midway <= 500 ? value >= midway : value <= midway) << value;

    number.countTo(9000);
    number.advance(kFrame);
    number.snap(42);
    EXPECT_FALSE(number.counting());
    EXPECT_EQ(number.shown(), 42);
    EXPECT_FALSE(number.advance(kFrame));
}

// Under a window the figure waits where it is and counts once seen again; a figure never seen
// again counts all the same after the longest hold.
TEST(CountingNumber, AFigureOutOfSightWaitsToCountUntilItIsSeen) {
    CountingNumber number;
    number.countTo(100);
    number.countTo(5000);
    for (int i = 0; i < 120; ++i) EXPECT_FALSE(number.advance(kFrame, false));
    EXPECT_EQ(number.shown(), 100) << "two seconds under a window";
    EXPECT_TRUE(number.advance(kFrame, true));
    EXPECT_GT(number.shown(), 100);
    EXPECT_LT(number.shown(), 5000);

    CountingNumber hidden;
    hidden.countTo(0);
    hidden.countTo(10);
    int frames = 0;
    while (hidden.counting() && frames < 10000) {
        hidden.advance(kFrame, false);
        ++frames;
    }
    EXPECT_EQ(hidden.shown(), 10);
    EXPECT_GE(static_cast<float>(frames) * kFrame, CountingNumber::kLongestHoldSeconds);
}

}  // namespace
}  // namespace Vellum
