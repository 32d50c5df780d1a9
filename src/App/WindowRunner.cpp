/*
 * Runs the game with its screen drawn and turns the outcome into an exit status. The screen size
 * is parsed before the session is built, and the presentation is installed before a scene loads; a
 * setup step that fails returns 1 at once, with no closing log or screenshot. After that either a
 * script runner or the loop here advances the same engine, and both ways meet at the optional
 * screenshot and the summary.
 */
#include "App/WindowRunner.hpp"

#include "App/FramePacer.hpp"
#include "App/GameSession.hpp"
#include "Scenes/StartupScene.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/FrameRateOverlay.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Scenes/DemoScene.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace Vellum::App {

using namespace Vellum::Platform;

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
    if (options.showFps) installFrameRateOverlay(engine);
    bool started = options.scene.empty() ? session.start() : engine.scenes().loadScene(options.scene);
    if (!started) return 1;
    // With a window the player reads the panel; a headless run has no one to tell.
    if (options.headless && Scenes::startupDataDamaged(engine)) {
        std::fprintf(stderr, "%s\n", kDamagedDataMessage);
        return 1;
    }

    // Holds the script's result, if there is one; the plain loop leaves it at 0.
    int status = 0;
    FramePacer pacer(options.fpsCap);
    const auto runStart = std::chrono::steady_clock::now();
    if (!options.script.empty()) {
        ScriptRunner runner(engine);
        // A script steps a fixed 60th of a second a frame: in a window it plays at 60 frames
        // per second, so that its game time keeps to real time.
        FramePacer scriptPacer(static_cast<int>(std::lround(1.0f / ScriptRunner::kStep)));
        // The callback holds scriptPacer by reference, which is sound because runFile returns
        // before this block ends. Headless scripts get no pacer and run unthrottled.
        if (!options.headless) runner.setFramePacer([&] { scriptPacer.wait(engine.time().targetFrameRate()); });
        status = runner.runFile(options.script);
        if (status != 0) std::fprintf(stderr, "%s\n", runner.failure().c_str());
    } else {
        // A negative frame count means no limit, so only a quit request ends the loop; 0 plays no
        // frame and 3 plays frames 0, 1 and 2.
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            if (options.headless) {
                engine.step(GameSession::kFixedStep);
            } else {
                engine.step();
                pacer.wait(engine.time().targetFrameRate());
            }
            // Tested after the step, so the frame that asks to quit is still completed.
            if (engine.quitRequested()) break;
        }
    }
    if (!options.screenshot.empty()) {
        if (!presentation.render->saveScreenshot(options.screenshot, error)) {
            Log::error("Cannot save the screenshot " + options.screenshot + ": " + error);
            // A script's own failure status is kept; a failed screenshot only turns a 0 into 1.
            status = status == 0 ? 1 : status;
        } else {
            Log::info("Saved screenshot " + options.screenshot);
        }
    }
    Log::info("Run ended after " + std::to_string(engine.time().frameCount()) + " frames.");
    if (!options.headless) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        char line[160];
        // The test for zero seconds avoids a division by zero; 600 frames in 10 seconds print as
        // 60.0.
        std::snprintf(line, sizeof line, "Window run: %.2f s, %.1f frames per second (target %d)", seconds,
                      seconds > 0 ? static_cast<double>(engine.time().frameCount()) / seconds : 0.0,
                      FramePacer::rate(engine.time().targetFrameRate(), options.fpsCap));
        Log::info(line);
    }
    return status;
}

}  // namespace Vellum::App
