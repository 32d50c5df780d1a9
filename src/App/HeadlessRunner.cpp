/*
 * Plays the game on a manual clock by stepping the engine in a plain loop, with no pacing. A start
 * that fails, damaged data or services in the failed state give 1, so the exit status alone tells
 * a script whether the run counted.
 */
#include "App/HeadlessRunner.hpp"

#include "App/GameSession.hpp"
#include "Scenes/StartupScene.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/Services/ServicesCore.hpp"

#include <cstdio>

namespace Vellum::App {

int runHeadless(const AppOptions& options) {
    Platform::Log::setStderrEnabled(true);
    GameSession session(options, /*manualClock=*/true);
    if (!session.start()) return 1;
    auto& engine = session.engine();
    if (Scenes::startupDataDamaged(engine)) {
        std::fprintf(stderr, "%s\n", kDamagedDataMessage);
        return 1;
    }
    // A negative count means no limit, and 0 runs no frame at all. A quit request is seen after
    // the step that raised it.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.step(GameSession::kFixedStep);
        if (engine.quitRequested()) break;
    }
    Platform::Log::info("Headless run ended after " + std::to_string(engine.time().frameCount()) + " frames.");
    // A run whose services could not be reached played nothing: a script or CI must see it.
    if (auto* hub = engine.facility<Platform::ServiceHub>(); hub && hub->core().state() == Platform::ServicesState::Failed) {
        Platform::Log::error("Headless run: the services could not be reached");
        return 1;
    }
    return 0;
}

}  // namespace Vellum::App
