#pragma once

#include <cstdint>

namespace Vellum::Platform {

// Frame timing as the game sees it. Game time follows the time scale; real time does not.
class GameTime {
public:
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtime_; }
    std::uint64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // -1 means "as fast as the platform allows".
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the engine at the start of every frame.
    void beginFrame(float unscaledDelta, double realtime) {
        ++frameCount_;
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDelta;
        realtime_ = realtime;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realtime_ = 0;
    std::uint64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = -1;
};

// Shorthands for the running engine's time.
namespace Time {
float deltaTime();
float unscaledDeltaTime();
double time();
double realtimeSinceStartup();
float timeScale();
void setTimeScale(float scale);
std::uint64_t frameCount();
}  // namespace Time

}  // namespace Vellum::Platform
