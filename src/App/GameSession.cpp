#include "Account/GameEconomy.hpp"
#include "App/GameSession.hpp"

#include "Platform/Clock.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/WallClock.hpp"
#include "Scenes/GameScenes.hpp"

#include <chrono>

namespace Vellum::App {

GameSession::GameSession(const AppOptions& options, bool manualClock) {
    Platform::EngineOptions engineOptions;
    engineOptions.dataDirectory =
        options.dataDirectory.empty() ? Platform::defaultDataDirectory() : std::filesystem::path(options.dataDirectory);
    engineOptions.seed = options.seedGiven
                             ? options.seed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (manualClock) engineOptions.clock = std::make_unique<Platform::ManualClock>();
    engine_ = std::make_unique<Platform::Engine>(std::move(engineOptions));

    auto& engine = *engine_;
    auto settings = GameServiceSettings();
    settings.servicesUrl = options.services;
    settings.servicesCaFile = options.servicesCa;
    if (!settings.servicesUrl.empty()) Platform::Log::info("Services: playing against " + settings.servicesUrl);
    // A headless run never starts the system browser; it only records the addresses.
    settings.recordBrowserUrls = manualClock;
    // The house ads run on the engine's real time, so a scripted run watches them at its own pace.
    settings.realTimeSeconds = [engine = &engine] { return engine->time().realtimeSinceStartup(); };
    auto& services = engine.provide(
        std::make_shared<Platform::ServiceHub>(engine.dataDirectory(), engine.mainThread(), std::move(settings)));
    // On a manual clock frames take no real time: let each frame see the service work
    // started before it, as a player's frame would.
    if (manualClock) engine.setFrameBarrier([&services] { services.waitForBackend(); });
    // A paused game may be killed without another frame: its writes go into the database file.
    engine.addApplicationPauseListener([&services](bool paused) {
        if (paused) services.checkpoint();
    });
    if (auto start = Platform::LocalDateTime::parse(options.clock)) {
        Platform::wallClock(engine).set(*start);
        Platform::Log::info("Clock set to " + start->toString());
    }
    Scenes::installGame(engine);
}

GameSession::~GameSession() = default;

bool GameSession::start() { return engine_->scenes().loadScene("Startup"); }

}  // namespace Vellum::App
