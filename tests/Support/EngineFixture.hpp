#pragma once

#include "Platform/Clock.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Support/TestPaths.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace Vellum::Testing {

// A headless engine on a fresh data directory, a manual clock and a fixed seed,
// stepped frame by frame. Tear-down clears the event bus and every singleton so
// no test sees another's state.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // Rebuilds the engine on the same data directory (a restart of the game).
    void restartEngine();

    void frames(int count = 1) { engine->stepFrames(count, kStep); }
    void seconds(double s) { engine->stepSeconds(s, kStep); }
    // Steps until `condition` holds or `maxFrames` pass; returns whether it held.
    template <class Pred>
    bool stepUntil(Pred condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            frames();
        }
        return condition();
    }

    std::unique_ptr<TempDirectory> dataDir;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<Platform::LogCapture> log;

    virtual Platform::EngineOptions options();

private:
    void createEngine();
    void destroyEngine();
};

}  // namespace Vellum::Testing
