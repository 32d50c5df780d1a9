#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Vellum::Platform {

// How long the engine's frames take on the real clock, whatever clock the game runs on.
// A frame's time is the work of Engine::step (update, routines, drawing, presenting); the
// rate counts frames begun per second of real time, so a paced window shows its pace.
class FrameStats {
public:
    // Frames a period keeps for its percentiles (its latest; a minute at 300 frames per second fits).
    static constexpr std::size_t kPeriodCapacity = 32768;

    // One frame that began at `beganAt` (seconds on a steady clock) and worked `workSeconds`.
    void record(double beganAt, double workSeconds);

    // The last half second or so: frames per second and the median frame time in milliseconds.
    double currentFramesPerSecond() const { return currentFps_; }
    double currentFrameMilliseconds() const { return currentMs_; }
    // Bumped each time the current figures change (about twice a second).
    unsigned currentRevision() const { return revision_; }

    struct Period {
        std::size_t frames = 0;
        double seconds = 0;       // real time from the period's first frame to its last
        double framesPerSecond = 0;
        double medianMilliseconds = 0;
        double p99Milliseconds = 0;
    };
    // The frames since the last take, and a new period begins.
    Period takePeriod();
    // When the current period's first frame began (steady seconds), or a negative number before any.
    double periodStart() const { return periodStart_; }

private:
    // Frames of the current readout window.
    std::vector<double> window_;
    double windowStart_ = -1;
    double currentFps_ = 0;
    double currentMs_ = 0;
    unsigned revision_ = 0;

    std::vector<double> period_;
    std::size_t periodFrames_ = 0;
    double periodStart_ = -1;
    double periodLast_ = -1;
};

// "Frames: 299.4 per second, frame time median 2.91 ms, 99th percentile 4.80 ms, RSS 142.6 MB"
std::string describePeriod(const FrameStats::Period& period, std::size_t residentBytes);

// The median and the 99th percentile of `values` (reordered); 0 for none.
double percentile(std::vector<double>& values, double fraction);

}  // namespace Vellum::Platform
