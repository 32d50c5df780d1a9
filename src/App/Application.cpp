/*
 * Turns the command line into an AppOptions and chooses who plays the game: the browser runner,
 * the runner with a screen or the headless one. On the desktop the data directory is created,
 * locked and settled in that order, and only then is the services address resolved, since it may
 * come from that directory. A failure in creating, locking or resolving prints its reason to
 * stderr and returns 1 before a runner starts. The browser branch leaves ahead of these steps
 * because its first frame does its own locking and resolving.
 */
#include "App/Application.hpp"

#include "App/AppOptions.hpp"
#include "App/BrowserRunner.hpp"
#include "Platform/Locale.hpp"
#include "App/GameSession.hpp"
#include "App/HeadlessRunner.hpp"
#include "App/ServicesSetting.hpp"
#include "App/WindowRunner.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/DataDirectoryLock.hpp"
#include "Platform/LocalTime.hpp"
#include "Platform/Log.hpp"
#include "Platform/QuitSignals.hpp"
#include "Platform/Services/Embedded/ImportJournal.hpp"
#include "Platform/Web/BrowserHost.hpp"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace Vellum::App {

namespace {

// CLI11 keeps references to these fields and fills them during parse, so `options` must outlive
// that call. A field whose option is not given keeps its AppOptions default.
void addOptions(CLI::App& cli, AppOptions& options) {
    cli.add_flag("--headless", options.headless, "Run without a window or sound");
    // The check sees only typed values: 0 is accepted and -1 refused, so running until quit is
    // asked for by leaving the option out.
    cli.add_option("--frames", options.frames, "Run this many frames, then quit (headless: at 60 per second)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--data-dir", options.dataDirectory, "The player's data directory (default: XDG data home)");
    cli.add_option("--seed", options.seed, "Seed of the random source");
    cli.add_option("--script", options.script, "Play a runner script");
    cli.add_option("--window", options.window, "Logical screen size, WxH")->capture_default_str();
    cli.add_option("--screenshot", options.screenshot, "Save a frame as PNG");
    cli.add_option("--scene", options.scene, "Start on this scene instead of \"Startup\"");
    cli.add_option("--fps", options.fpsCap,
                   "Window: at most this many frames per second (default: the game's target, 300)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--services", options.services,
                   "Play against the hosted server at this http(s) address (default: the \"url\" of "
                   "services.json in the data directory, else the services kept in the data directory)");
    cli.add_option("--services-ca", options.servicesCa,
                   "Trust the certificates in this PEM file for an https --services server (one with a private certificate)")
        ->check(CLI::ExistingFile);
    cli.add_flag("--show-fps", options.showFps, "Draw the frames per second and the frame time in a corner");
    cli.add_flag("--version", options.version, "Print the version and exit");
    cli.add_option("--clock", options.clock,
                   "Start the local clock at this time (2026-12-23T03:59:00); it then runs with game time")
        ->check([](const std::string& text) {
            // CLI11 reads an empty string as a pass and other text as the error to show.
            return Platform::LocalDateTime::parse(text) ? std::string()
                                                        : "expected a local date and time like 2026-12-23T03:59:00";
        });
}

}  // namespace

int runApplication(int argc, char** argv) {
    CLI::App cli{"Vellum: a cat-collecting game"};
    AppOptions options;
    addOptions(cli, options);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a ParseError; exit prints the right text and gives
        // 0 for help, nonzero for a real error.
        return cli.exit(e);
    }
    // Counting the option tells an explicit `--seed 0` from no seed, which the value alone cannot.
    options.seedGiven = cli.count("--seed") > 0;
    options.locale = Platform::systemLocaleName();
    // Answered before the data directory is touched, so it works while another game holds the
    // lock.
    if (options.version) {
        std::printf("vellum %s\n", VELLUM_VERSION);
        return 0;
    }

    // In a browser page the page's frames run the game, once its storage is read back.
    if (Platform::Web::inBrowser()) return runInBrowser(options);

    // One game per data directory, for the whole run: taken before any file is read or written.
    const std::filesystem::path dataDirectory = options.dataDirectory.empty()
                                                    ? Platform::defaultDataDirectory()
                                                    : std::filesystem::path(options.dataDirectory);
    std::string error;
    if (!Platform::ensurePrivateDirectory(dataDirectory, error)) {
        std::fprintf(stderr, "Vellum cannot use its data directory: %s\n", error.c_str());
        return 1;
    }
    bool heldByAnother = false;
    // Must stay a local of this function: the runners are called from the return statements below,
    // so the lock outlives them.
    const auto lock = Platform::DataDirectoryLock::acquire(dataDirectory, error, &heldByAnother);
    if (!lock) {
        if (heldByAnother) {
            std::fprintf(stderr, "Vellum is already running: %s. Close the other game first.\n", error.c_str());
        } else {
            std::fprintf(stderr, "Vellum cannot use its data directory: %s\n", error.c_str());
        }
        return 1;
    }
    // Before any file is read: a save import a kill interrupted is finished or undone, and
    // what interrupted writes left is removed.
    for (const auto& line : Platform::Embedded::settleDataDirectory(dataDirectory)) {
        // A prefix test; the 7 characters of "Error: " are then cut, so "Error: disk full" is
        // logged as the error "disk full".
        if (line.rfind("Error: ", 0) == 0) {
            Platform::Log::error(line.substr(7));
        } else {
            Platform::Log::info(line);
        }
    }

    // The flag wins over the data directory's setting; a bad address stops here, saying why.
    const auto services = resolveServicesUrl(options.services, cli.count("--services") > 0, dataDirectory, error);
    if (!services) {
        std::fprintf(stderr, "Vellum cannot use the hosted services: %s\n", error.c_str());
        return 1;
    }
    // An empty address is a valid result, meaning the embedded backend, so failure is tested on
    // `services` itself and not on its text.
    options.services = *services;
    // SIGTERM and SIGINT quit as closing the window does: what was started is finished first.
    Platform::installQuitSignalHandlers();

    // Headless alone does not decide: `--headless --script a.txt` still needs the screen runner,
    // while `--headless --frames 600` goes to runHeadless for ten seconds of game time.
    if (!options.headless || !options.script.empty() || !options.screenshot.empty() || !options.scene.empty() ||
        options.showFps) {
        return runWithScreen(options);
    }
    return runHeadless(options);
}

}  // namespace Vellum::App
