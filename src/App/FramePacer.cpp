/*
 * Spaces frames by keeping the time the next one is due and sleeping until then. The first wait
 * only sets that time, and each later one moves it on.
 */
#include "App/FramePacer.hpp"

#include <algorithm>
#include <thread>

namespace Vellum::App {

FramePacer::FramePacer(int cap) : FramePacer(cap, Timing{}) {}

FramePacer::FramePacer(int cap, Timing timing) : cap_(cap), timing_(std::move(timing)) {
    if (!timing_.now) timing_.now = [] { return Clock::now(); };
    if (!timing_.sleepUntil) timing_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
}

int FramePacer::rate(int targetFrameRate, int cap) {
    const int target = targetFrameRate > 0 ? targetFrameRate : kUnsetTargetRate;
    return cap > 0 ? std::min(target, cap) : target;
}

void FramePacer::wait(int targetFrameRate) {
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / rate(targetFrameRate, cap_)));
    const auto now = timing_.now();
    if (!started_) {
        started_ = true;
        next_ = now + period;
        return;
    }
    // At 60 per second with a frame due at 100 ms, arriving at 105 makes the next due at 116.7, on
    // the beat; arriving at 130 makes it 146.7, a full period from now.
    if (now < next_) {
        timing_.sleepUntil(next_);
        next_ += period;
    } else if (now - next_ < period) {
        next_ += period;  // a little late: keep the beat
    } else {
        next_ = now + period;  // a long frame: start again rather than rush to catch up
    }
}

}  // namespace Vellum::App
