/*
 * Plays scene scripts against a headless game built inside the test process. A script's text is
 * read, the files it writes are redirected into the test's folder, and a runner then drives the
 * game's engine through it. The free functions build a game for one script and drop it on return,
 * while ScriptSession keeps one game alive so that state carries over between plays. In both, the
 * presentation is installed before the session starts, and a failed setup gives status 1 with the
 * reason in `failure`.
 */
#include "Support/ScriptPlay.hpp"

#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Support/TestPaths.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Vellum::Testing {

namespace {

// Points every name of `renames` in `script` into `outDir`; false (with `failure`) when the
// script does not write one of them.
bool pointInto(std::string& script, const std::filesystem::path& outDir, const std::vector<std::string>& renames,
               std::string& failure) {
    for (const std::string& name : renames) {
        const std::string target = "\"" + (outDir / name).string() + "\"";
        std::size_t at = 0;
        bool found = false;
        // Resuming after the inserted path is what ends this loop, because the path itself ends
        // with the name. With "a.json" found at 5 and a 15-character target, the search goes on
        // from 20; from 5 it would match inside its own replacement forever.
        while ((at = script.find(name, at)) != std::string::npos) {
            script.replace(at, name.size(), target);
            at += target.size();
            found = true;
        }
        // A name the script lacks fails the play, so a stale rename list cannot pass unnoticed.
        // Earlier names are already replaced by then, so the text must not be used after a false
        // return.
        if (!found) {
            failure = "the script does not write " + name;
            return false;
        }
    }
    return true;
}

App::AppOptions headlessOptions(const std::filesystem::path& dataDir, std::uint64_t seed, const std::string& clock,
                                const std::string& services, const std::string& locale = {}) {
    App::AppOptions options;
    options.headless = true;
    options.dataDirectory = dataDir.string();
    options.seed = seed;
    options.seedGiven = true;
    options.clock = clock;
    options.services = services;
    options.locale = locale;
    return options;
}

}  // namespace

int playSceneScript(const std::filesystem::path& dataDir, const std::string& scriptName,
                    const std::filesystem::path& outDir, const std::vector<std::string>& renames,
                    std::string& failure, const std::string& clock, std::uint64_t seed,
                    const std::string& services, const std::string& locale) {
    std::string script = sceneScriptText(scriptName);
    // A missing file and an empty one both read as empty text, so they share this failure.
    if (script.empty()) {
        failure = "no script " + scriptName;
        return 1;
    }
    return playSceneScriptText(dataDir, std::move(script), outDir, renames, failure, clock, seed, services, locale);
}

std::string sceneScriptText(const std::string& scriptName) {
    std::ifstream in(sourceDir() / "Scenes" / "scripts" / scriptName);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int playSceneScriptText(const std::filesystem::path& dataDir, std::string script, const std::filesystem::path& outDir,
                        const std::vector<std::string>& renames, std::string& failure, const std::string& clock,
                        std::uint64_t seed, const std::string& services, const std::string& locale) {
    if (!pointInto(script, outDir, renames, failure)) return 1;
    // Declared before the presentation so that it is destroyed after it: the presentation is
    // installed on this session's engine.
    App::GameSession session(headlessOptions(dataDir, seed, clock, services, locale), /*manualClock=*/true);
    std::string error;
    auto presentation = Platform::installPresentation(session.engine(), Platform::PresentationOptions{}, error);
    if (!presentation.input) {
        failure = "no presentation: " + error;
        return 1;
    }
    if (!session.start()) {
        failure = "Startup did not load";
        return 1;
    }
    App::ScriptRunner runner(session.engine());
    int status = runner.runText(script);
    failure = runner.failure();
    return status;
}

// Member order matters: the session is built first and destroyed last, around the presentation
// installed on its engine.
struct ScriptSession::Game {
    explicit Game(const App::AppOptions& options) : session(options, /*manualClock=*/true) {}
    App::GameSession session;
    Platform::Presentation presentation;
};

ScriptSession::ScriptSession(const std::filesystem::path& dataDir, std::uint64_t seed)
    : game_(std::make_unique<Game>(headlessOptions(dataDir, seed, {}, {}))) {
    std::string error;
    game_->presentation = Platform::installPresentation(game_->session.engine(), Platform::PresentationOptions{}, error);
    // Without input the session is never started, and play() then refuses every script.
    started_ = game_->presentation.input && game_->session.start();
}

// Defined here because unique_ptr needs the complete Game to delete it.
ScriptSession::~ScriptSession() = default;

int ScriptSession::play(const std::string& scriptName, const std::filesystem::path& outDir,
                        const std::vector<std::string>& renames, std::string& failure) {
    std::string script = sceneScriptText(scriptName);
    if (!started_ || script.empty()) {
        failure = started_ ? "no script " + scriptName : "the game did not start";
        return 1;
    }
    if (!pointInto(script, outDir, renames, failure)) return 1;
    // The runner is new for each play; only the game carries over.
    App::ScriptRunner runner(game_->session.engine());
    if (drawEvery_ > 0 && game_->presentation.render) {
        auto* render = game_->presentation.render;
        // The count restarts with each play and rises before the test, so an interval of 3 draws
        // on frames 3, 6 and 9. The check above keeps zero out of the modulo.
        runner.setFramePacer([render, every = drawEvery_, frame = 0]() mutable {
            if (++frame % every == 0) render->renderNow();
        });
    }
    int status = runner.runText(script);
    failure = runner.failure();
    return status;
}

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file yields a discarded value, which callers can
    // test with is_discarded().
    return nlohmann::json::parse(in, nullptr, false);
}

std::filesystem::path shotsDirectory(const std::filesystem::path& fallback) {
    const char* shots = std::getenv("VELLUM_SHOTS");
    return shots ? std::filesystem::path(shots) : fallback;
}

bool dumpShows(const nlohmann::json& state, const std::string& name) {
    // The state must be an object that has "objects": indexing a const value does not add a
    // missing key.
    const auto& objects = state["objects"];
    return std::find(objects.begin(), objects.end(), name) != objects.end();
}

}  // namespace Vellum::Testing
