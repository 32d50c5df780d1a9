#pragma once

#include <chrono>
#include <functional>

namespace Vellum::App {

// Holds a windowed run to its frame rate: the target the game sets (Time's target frame
// rate; 60 when the game sets none), lowered to `--fps` when one is given. Presenting
// with vsync may hold a frame back further; the pacer only waits for what is left of a
// frame's period, so where vsync is slower the display sets the rate.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    // The clock and the sleep, replaceable for tests.
    struct Timing {
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
        std::function<void(Clock::time_point)> sleepUntil;  // empty: std::this_thread::sleep_until
    };

    static constexpr int kUnsetTargetRate = 60;

    explicit FramePacer(int cap = 0);
    FramePacer(int cap, Timing timing);

    // The frames per second the pacer holds for a target and a cap (0 or less: none).
    static int rate(int targetFrameRate, int cap);

    // Called once after each frame: waits until the next frame is due.
    void wait(int targetFrameRate);

private:
    int cap_;
    Timing timing_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace Vellum::App
