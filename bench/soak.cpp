// A long session: the tour of every screen (tests/Scenes/scripts/tour.txt, after
// tour-setup.txt) played again and again in one game, as `RunnerTours` does 20 times. After
// each tour, on the home screen, it reports what the game holds (scene objects, components,
// bus listeners, running routines, textures and their bytes), the process's RSS and the home
// screen's median frame time over a number of frames (the engine's work per frame on the
// real clock, and the same frames' CPU time of this thread); at the end, the slope of each
// over the tours and whether the run stayed flat: the counts after the last tour as after
// the first, RSS within 10% of its value after tour 10, the home frame within 5% of tour 1's.
//
//   build/release/bench/bench_soak [--tours 200] [--home-frames 240] [--display none|offscreen|window]
//                                  [--csv FILE] [--paced]
//
// `--display none` (the default) collects a frame's pictures every quarter second (the texts are
// drawn, nothing is shown); `offscreen` draws every
// frame with the software renderer; `window` opens the game's window (a display is needed, e.g.
// `DISPLAY=:17` of an Xvfb), drawing every frame as fast as it goes (`--paced`: at the script's
// 60 frames per second). Exits 1 when a tour fails or the counts grew.
#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Framework/EngineFigures.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FrameStats.hpp"
#include "Platform/Log.hpp"
#include "Platform/ProcessMemory.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace Vellum;

namespace {

struct Options {
    int tours = 200;
    int homeFrames = 240;
    std::string display = "none";
    std::string csv;
    bool paced = false;
};

struct TourFigures {
    EngineFigures held;
    double rssMb = 0;
    double homeMedianUs = 0;     // wall clock
    double homeCpuMedianUs = 0;  // this thread's CPU time
};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string readScript(const std::string& name, const std::filesystem::path& work) {
    std::ifstream in(std::filesystem::path(VELLUM_SOURCE_DIR) / "tests" / "Scenes" / "scripts" / name);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The files the scripts write go to the work directory.
    for (const char* file : {"tour-start.json", "tour.json"}) {
        for (std::size_t at = 0; (at = text.find(file, at)) != std::string::npos;) {
            const std::string target = "\"" + (work / file).string() + "\"";
            text.replace(at, std::strlen(file), target);
            at += target.size();
        }
    }
    return text;
}

// Least-squares slope of ys over 1..n.
double slope(const std::vector<double>& ys) {
    const double n = static_cast<double>(ys.size());
    if (n < 2) return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < ys.size(); ++i) {
        const double x = static_cast<double>(i + 1);
        sx += x, sy += ys[i], sxx += x * x, sxy += x * ys[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (arg == "--tours" && (value = next())) {
            options.tours = std::max(1, std::atoi(value));
        } else if (arg == "--home-frames" && (value = next())) {
            options.homeFrames = std::max(1, std::atoi(value));
        } else if (arg == "--display" && (value = next())) {
            options.display = value;
        } else if (arg == "--csv" && (value = next())) {
            options.csv = value;
        } else if (arg == "--paced") {
            options.paced = true;
        } else {
            std::fprintf(stderr, "unknown or incomplete argument: %s\n", arg.c_str());
            return false;
        }
    }
    return options.display == "none" || options.display == "offscreen" || options.display == "window";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: bench_soak [--tours N] [--home-frames N] [--display none|offscreen|window] "
                             "[--csv FILE] [--paced]\n");
        return 2;
    }
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    Platform::Log::setStderrEnabled(false);
    const auto work = std::filesystem::temp_directory_path() / ("vellum-bench-soak-" + std::to_string(getpid()));
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);

    App::AppOptions appOptions;
    appOptions.headless = options.display != "window";
    appOptions.dataDirectory = (work / "data").string();
    appOptions.seed = 7;
    appOptions.seedGiven = true;
    int status = 0;
    {
        App::GameSession session(appOptions, /*manualClock=*/true);
        Platform::Engine& engine = session.engine();
        Platform::PresentationOptions screen;
        screen.display = options.display == "window"      ? Platform::PresentationOptions::Display::Window
                         : options.display == "offscreen" ? Platform::PresentationOptions::Display::Offscreen
                                                          : Platform::PresentationOptions::Display::None;
        std::string error;
        auto presentation = Platform::installPresentation(engine, screen, error);
        if (!presentation.input || !session.start()) {
            std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
            return 1;
        }
        App::ScriptRunner runner(engine);
        const auto frameTime = std::chrono::microseconds(16667);
        auto nextFrame = std::chrono::steady_clock::now();
        // Without a display nothing is drawn: a frame's pictures are collected every quarter
        // second, so the screens' texts are drawn as a window draws them.
        int scriptFrames = 0;
        runner.setFramePacer([&] {
            if (screen.display == Platform::PresentationOptions::Display::None && ++scriptFrames % 15 == 0) {
                presentation.render->renderNow();
            }
            if (options.paced) {
                nextFrame += frameTime;
                std::this_thread::sleep_until(nextFrame);
            }
        });
        if (runner.runText(readScript("tour-setup.txt", work)) != 0) {
            std::fprintf(stderr, "tour-setup.txt: %s\n", runner.failure().c_str());
            return 1;
        }
        const std::string tour = readScript("tour.txt", work);

        std::FILE* csv = options.csv.empty() ? nullptr : std::fopen(options.csv.c_str(), "w");
        const char* header = "tour,objects,components,listeners,routines,textures,textureMB,rssMB,homeMedianUs,homeCpuMedianUs\n";
        std::printf("%s", header);
        if (csv) std::fputs(header, csv);
        std::vector<TourFigures> tours;
        for (int t = 1; t <= options.tours; ++t) {
            scriptFrames = 0;  // every tour collects its frames at the same moments
            if (runner.runText(tour) != 0) {
                std::fprintf(stderr, "tour %d: %s\n", t, runner.failure().c_str());
                status = 1;
                break;
            }
            TourFigures figures;
            std::vector<double> wall, cpu;
            for (int f = 0; f < options.homeFrames; ++f) {
                const auto before = std::chrono::steady_clock::now();
                const double cpuBefore = threadCpuSeconds();
                engine.step(App::ScriptRunner::kStep);
                cpu.push_back(threadCpuSeconds() - cpuBefore);
                wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
            }
            figures.homeMedianUs = Platform::percentile(wall, 0.5) * 1e6;
            figures.homeCpuMedianUs = Platform::percentile(cpu, 0.5) * 1e6;
            figures.held = engineFigures(engine);
            figures.rssMb = static_cast<double>(Platform::residentBytes()) / (1024.0 * 1024.0);
            tours.push_back(figures);
            char line[256];
            std::snprintf(line, sizeof line, "%d,%zu,%zu,%zu,%zu,%zu,%.2f,%.1f,%.1f,%.1f\n", t, figures.held.objects,
                          figures.held.components, figures.held.listeners, figures.held.routines,
                          figures.held.textures, static_cast<double>(figures.held.textureBytes) / (1024.0 * 1024.0),
                          figures.rssMb, figures.homeMedianUs, figures.homeCpuMedianUs);
            std::printf("%s", line);
            std::fflush(stdout);
            if (csv) std::fputs(line, csv);
        }
        if (csv) std::fclose(csv);

        if (!tours.empty()) {
            auto series = [&](auto get) {
                std::vector<double> ys;
                for (const auto& f : tours) ys.push_back(get(f));
                return ys;
            };
            struct Column {
                const char* name;
                std::vector<double> ys;
            };
            const std::vector<Column> columns = {
                {"objects", series([](const TourFigures& f) { return static_cast<double>(f.held.objects); })},
                {"components", series([](const TourFigures& f) { return static_cast<double>(f.held.components); })},
                {"listeners", series([](const TourFigures& f) { return static_cast<double>(f.held.listeners); })},
                {"routines", series([](const TourFigures& f) { return static_cast<double>(f.held.routines); })},
                {"textures", series([](const TourFigures& f) { return static_cast<double>(f.held.textures); })},
                {"textureMB", series([](const TourFigures& f) { return static_cast<double>(f.held.textureBytes) / 1048576.0; })},
                {"rssMB", series([](const TourFigures& f) { return f.rssMb; })},
                {"homeMedianUs", series([](const TourFigures& f) { return f.homeMedianUs; })},
                {"homeCpuMedianUs", series([](const TourFigures& f) { return f.homeCpuMedianUs; })},
            };
            std::printf("\n%-16s %12s %12s %14s\n", "figure", "tour 1", "last tour", "slope/tour");
            for (const auto& c : columns) {
                std::printf("%-16s %12.2f %12.2f %14.5f\n", c.name, c.ys.front(), c.ys.back(), slope(c.ys));
            }
            const TourFigures& first = tours.front();
            const TourFigures& last = tours.back();
            const TourFigures& tenth = tours[std::min<std::size_t>(9, tours.size() - 1)];
            const bool countsFlat = first.held.objects == last.held.objects &&
                                    first.held.listeners == last.held.listeners &&
                                    first.held.routines == last.held.routines &&
                                    first.held.textures == last.held.textures;
            const double rssRatio = last.rssMb / tenth.rssMb;
            const double frameRatio = last.homeMedianUs / first.homeMedianUs;
            const double cpuRatio = last.homeCpuMedianUs / first.homeCpuMedianUs;
            std::printf("\ncounts after the last tour as after the first: %s\n", countsFlat ? "yes" : "NO");
            std::printf("RSS after the last tour / after tour 10: %.3f (%s)\n", rssRatio,
                        rssRatio <= 1.10 ? "within 10%" : "OVER 10%");
            std::printf("home frame after the last tour / after tour 1: %.3f wall, %.3f CPU (%s)\n", frameRatio,
                        cpuRatio, cpuRatio <= 1.05 ? "within 5%" : "OVER 5%");
            if (!countsFlat) status = 1;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    return status;
}
