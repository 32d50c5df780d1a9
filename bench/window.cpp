// Frames per second of the sign-in screen in a window held by the frame pacer: at the
// game's own target (300) next to the same screen capped at 60 (--fps 60), in one run;
// "ratio" is the first over the second. Vsync is turned off so that the pacer, not the
// display, sets the rate. Needs a display (for example `xvfb-run build/release/bench/bench_window`);
// without one it says so and exits 0. Also reports the engine's own work per frame.
#include "App/FramePacer.hpp"
#include "App/GameSession.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/SceneObject.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

using namespace Vellum;
using BenchClock = std::chrono::steady_clock;

struct Measured {
    double fps = 0;
    double workMs = 0;  // the engine's frame (update and drawing), without the pacer's wait
};

Measured measure(Platform::Engine& engine, int cap, double seconds) {
    App::FramePacer pacer(cap);
    const auto start = BenchClock::now();
    const auto end = start + std::chrono::duration_cast<BenchClock::duration>(std::chrono::duration<double>(seconds));
    BenchClock::duration work{};
    int frames = 0;
    while (BenchClock::now() < end) {
        const auto before = BenchClock::now();
        engine.step();
        work += BenchClock::now() - before;
        pacer.wait(engine.time().targetFrameRate());
        ++frames;
    }
    const double elapsed = std::chrono::duration<double>(BenchClock::now() - start).count();
    return {frames / elapsed, std::chrono::duration<double, std::milli>(work).count() / frames};
}

bool signInShown(Platform::Engine& engine) {
    auto* button = engine.find("AnonymousSignInButton");
    return button && button->activeInHierarchy();
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Platform::Log::setStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("vellum-bench-window-" + std::to_string(getpid()));
    App::AppOptions options;
    options.dataDirectory = dir.string();
    int status = 0;
    {
        App::GameSession session(options, /*manualClock=*/false);
        auto& engine = session.engine();
        Platform::PresentationOptions screen;
        screen.display = Platform::PresentationOptions::Display::Window;
        std::string error;
        if (!Platform::installPresentation(engine, screen, error).render) {
            std::printf("bench_window: no window (%s); nothing measured\n", error.c_str());
        } else if (!session.start()) {
            std::printf("bench_window: the game did not start\n");
            status = 1;
        } else {
            App::FramePacer pacer;
            const auto deadline = BenchClock::now() + std::chrono::seconds(30);
            while (!signInShown(engine) && BenchClock::now() < deadline) {
                engine.step();
                pacer.wait(engine.time().targetFrameRate());
            }
            if (!signInShown(engine)) {
                std::printf("bench_window: the sign-in screen did not show within 30 s\n");
                status = 1;
            } else {
                measure(engine, 0, 0.5);  // warm up
                const Measured target = measure(engine, 0, 3);
                const Measured capped = measure(engine, 60, 3);
                std::printf("sign-in screen, window pacer: %.1f fps at the game's target (%d), %.1f fps capped at 60;"
                            " ratio %.2f; engine work %.2f ms a frame\n",
                            target.fps, engine.time().targetFrameRate(), capped.fps, target.fps / capped.fps,
                            target.workMs);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
