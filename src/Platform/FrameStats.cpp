/*
 * Turns each frame's start time and work duration into two sets of figures: a live readout renewed
 * after at least half a second, and a longer period that lasts until it is taken. record feeds
 * both, and takePeriod leaves the readout alone. A negative start time means that no frame has
 * come yet.
 */
#include "Platform/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

namespace Vellum::Platform {

namespace {
constexpr double kReadoutSeconds = 0.5;
}

double percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return 0;
    const auto last = values.size() - 1;
    // Rounds to the nearest rank: four values at 0.5 give 3 * 0.5 + 0.5 = 2, the upper of the
    // middle two.
    const auto at = static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(last) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void FrameStats::record(double beganAt, double workSeconds) {
    if (windowStart_ < 0) windowStart_ = beganAt;
    window_.push_back(workSeconds);
    const double span = beganAt - windowStart_;
    // Frames begun at 0, 0.25 and 0.5 s leave three entries but two intervals, so the rate is 2 /
    // 0.5 = 4.
    if (span >= kReadoutSeconds) {
        // The frames begun in the window, the last one excepted: it starts the next window.
        currentFps_ = static_cast<double>(window_.size() - 1) / span;
        currentMs_ = percentile(window_, 0.5) * 1000.0;
        ++revision_;
        window_.clear();
        windowStart_ = beganAt;
        window_.push_back(workSeconds);
    }

    if (periodStart_ < 0) periodStart_ = beganAt;
    periodLast_ = beganAt;
    ++periodFrames_;
    // Past the capacity the period's percentiles are those of its latest frames.
    if (period_.size() < kPeriodCapacity) {
        period_.push_back(workSeconds);
    } else {
        period_[periodFrames_ % kPeriodCapacity] = workSeconds;
    }
}

FrameStats::Period FrameStats::takePeriod() {
    Period period;
    period.frames = periodFrames_;
    period.seconds = periodStart_ < 0 ? 0 : periodLast_ - periodStart_;
    // One frame spans no time, so its rate is 0; with no frames the same test keeps periodFrames_
    // - 1 from wrapping round.
    period.framesPerSecond = period.seconds > 0 ? static_cast<double>(periodFrames_ - 1) / period.seconds : 0;
    period.medianMilliseconds = percentile(period_, 0.5) * 1000.0;
    period.p99Milliseconds = percentile(period_, 0.99) * 1000.0;
    period_.clear();
    periodFrames_ = 0;
    periodStart_ = -1;
    periodLast_ = -1;
    return period;
}

std::string describePeriod(const FrameStats::Period& period, std::size_t residentBytes) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "Frames: %.1f per second, frame time median %.2f ms, 99th percentile %.2f ms, RSS %.1f MB",
                  period.framesPerSecond, period.medianMilliseconds, period.p99Milliseconds,
                  static_cast<double>(residentBytes) / (1024.0 * 1024.0));
    return line;
}

}  // namespace Vellum::Platform
