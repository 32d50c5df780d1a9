#include "App/WindowRunner.hpp"

#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Scenes/DemoScene.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

namespace Vellum::App {

using namespace Vellum::Platform;

namespace {

// Keeps a windowed run near its target frame rate (60 when the game sets none).
class FramePacer {
public:
    void wait(const Engine& engine) {
        int fps = engine.time().targetFrameRate();
        if (fps <= 0 || fps > 240) fps = 60;
        auto period = std::chrono::duration<double>(1.0 / fps);
        auto now = std::chrono::steady_clock::now();
        if (last_.time_since_epoch().count() != 0) {
            auto due = last_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            if (due > now) std::this_thread::sleep_until(due);
        }
        last_ = std::chrono::steady_clock::now();
    }

private:
    std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int runWithScreen(const AppOptions& options) {
    Log::setStderrEnabled(true);
    PresentationOptions screen;
    if (!parseScreenSize(options.window, screen.width, screen.height)) {
        std::fprintf(stderr, "--window wants WIDTHxHEIGHT (for example 540x960), not '%s'\n", options.window.c_str());
        return 1;
    }
    screen.display = options.headless ? PresentationOptions::Display::None : PresentationOptions::Display::Window;

    GameSession session(options, /*manualClock=*/options.headless);
    Engine& engine = session.engine();
    Scenes::registerDemoScene(engine);
    std::string error;
    Presentation presentation = installPresentation(engine, screen, error);
    if (!presentation.render) {
        Log::error("Cannot open the game window: " + error + " (try --headless)");
        return 1;
    }
    bool started = options.scene.empty() ? session.start() : engine.scenes().loadScene(options.scene);
    if (!started) return 1;

    int status = 0;
    FramePacer pacer;
    if (!options.script.empty()) {
        ScriptRunner runner(engine);
        if (!options.headless) runner.setFramePacer([&] { pacer.wait(engine); });
        status = runner.runFile(options.script);
        if (status != 0) std::fprintf(stderr, "%s\n", runner.failure().c_str());
    } else {
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (options.headless) {
                engine.step(GameSession::kFixedStep);
            } else {
                engine.step();
                pacer.wait(engine);
            }
            if (engine.quitRequested()) break;
        }
    }
    if (!options.screenshot.empty()) {
        if (!presentation.render->saveScreenshot(options.screenshot, error)) {
            Log::error("Cannot save the screenshot " + options.screenshot + ": " + error);
            status = status == 0 ? 1 : status;
        } else {
            Log::info("Saved screenshot " + options.screenshot);
        }
    }
    Log::info("Run ended after " + std::to_string(engine.time().frameCount()) + " frames.");
    return status;
}

}  // namespace Vellum::App
