#include "App/HeadlessRunner.hpp"

#include "App/GameSession.hpp"
#include "Scenes/StartupScene.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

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
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        engine.step(GameSession::kFixedStep);
        if (engine.quitRequested()) break;
    }
    Platform::Log::info("Headless run ended after " + std::to_string(engine.time().frameCount()) + " frames.");
    return 0;
}

}  // namespace Vellum::App
