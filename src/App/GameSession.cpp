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
#include <thread>

namespace Vellum::App {

GameSession::GameSession(const AppOptions& options, bool manualClock) : manualClock_(manualClock) {
    Platform::EngineOptions engineOptions;
    engineOptions.dataDirectory =
        options.dataDirectory.empty() ? Platform::defaultDataDirectory() : std::filesystem::path(options.dataDirectory);
    engineOptions.seed = options.seedGiven
                             ? options.seed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engineOptions.systemLocale = options.locale;
    if (manualClock) engineOptions.clock = std::make_unique<Platform::ManualClock>();
    engine_ = std::make_unique<Platform::Engine>(std::move(engineOptions));

    auto& engine = *engine_;
    auto settings = GameServiceSettings();
    settings.servicesUrl = options.services;
    settings.servicesCaFile = options.servicesCa;
    if (!settings.servicesUrl.empty()) Platform::Log::info("Services: playing against " + settings.servicesUrl);
    // A headless run never starts the system browser; it only records the addresses.
    settings.recordBrowserUrls = manualClock;
    // The house ads run on the engine's real time, so a scripted run watches them at its own
    // pace; time with the game paused is not watching.
    settings.realTimeSeconds = [engine = &engine] { return engine->unpausedRealtime(); };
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

GameSession::~GameSession() { quit(); }

namespace {

// Service calls made and not yet completed (a call counts until its task completed).
std::size_t pendingServiceCalls(Platform::Engine& engine) {
    auto* hub = engine.facility<Platform::ServiceHub>();
    const int calls = hub ? hub->pendingCalls() : 0;
    return static_cast<std::size_t>(calls > 0 ? calls : 0);
}

}  // namespace

void GameSession::quit() {
    if (quit_ || !engine_) return;
    quit_ = true;
    auto& engine = *engine_;
    engine.beginQuit();
    const auto started = std::chrono::steady_clock::now();
    const int maxFrames = static_cast<int>(kQuitWaitSeconds / kFixedStep);
    std::size_t pending = pendingServiceCalls(engine);
    for (int frame = 0; pending > 0; ++frame) {
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (waited >= kQuitWaitSeconds || (manualClock_ && frame >= maxFrames)) break;
        if (manualClock_) {
            engine.step(kFixedStep);
        } else {
            engine.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        pending = pendingServiceCalls(engine);
    }
    if (pending > 0) {
        Platform::Log::error("Quitting with " + std::to_string(pending) + " service call" + (pending == 1 ? "" : "s") +
                             " not completed after " + std::to_string(static_cast<int>(kQuitWaitSeconds)) + " s");
    }
}

bool GameSession::start() { return engine_->scenes().loadScene("Startup"); }

}  // namespace Vellum::App
