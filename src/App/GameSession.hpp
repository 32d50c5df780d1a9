#pragma once

#include "App/AppOptions.hpp"

#include <memory>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::App {

// One run of the game: the engine, the hosted services and the game's scenes,
// with "Startup" loaded. Headless sessions run on a manual clock, so every frame
// lasts exactly the fixed step.
// What a headless run prints when "Startup" found the game's data damaged.
inline constexpr const char* kDamagedDataMessage =
    "Vellum cannot start: its data is damaged (the main flow graph could not be read). Reinstall the game.";

class GameSession {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    GameSession(const AppOptions& options, bool manualClock);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Real seconds a quit waits at most for the service calls already made.
    static constexpr double kQuitWaitSeconds = 3.0;

    Platform::Engine& engine() { return *engine_; }
    // Loads "Startup"; false if it could not be.
    bool start();

    // Quits: no more input, components hand what they hold to the services, frames run until
    // every service call made so far has completed (kQuitWaitSeconds at most; an error line
    // says how many did not). The destructor does it when nobody did. Once only.
    void quit();

private:
    std::unique_ptr<Platform::Engine> engine_;
    bool manualClock_ = false;
    bool quit_ = false;
};

}  // namespace Vellum::App
