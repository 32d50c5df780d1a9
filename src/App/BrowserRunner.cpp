#include "App/BrowserRunner.hpp"

#include "App/FramePacer.hpp"
#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "App/ServicesSetting.hpp"
#include "Platform/DataDirectory.hpp"
#include "Platform/DataDirectoryLock.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/Web/BrowserHost.hpp"
#include "Platform/Web/BrowserStorage.hpp"
#include "Scenes/StartupScene.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace Vellum::App {

using namespace Vellum::Platform;

namespace {

// The game of one page: made on the first frame, once the data directory is back from the
// browser's storage.
class BrowserGame {
public:
    explicit BrowserGame(AppOptions options) : options_(std::move(options)) {}

    // One animation frame; false once the game has quit (or could not start).
    bool frame() {
        if (!session_) return start();
        session_->engine().step();
        return !session_->engine().quitRequested();
    }

private:
    bool start() {
        const std::filesystem::path dataDirectory = options_.dataDirectory;
        std::string error;
        if (!ensurePrivateDirectory(dataDirectory, error)) {
            Log::error("Vellum cannot use its data directory: " + error);
            return false;
        }
        // The page may be open twice: the second tab's game does not touch the files.
        lock_ = DataDirectoryLock::acquire(dataDirectory, error);
        if (!lock_) {
            Log::error("Vellum is already running: " + error + ". Close the other game first.");
            return false;
        }
        const auto services = resolveServicesUrl(options_.services, !options_.services.empty(), dataDirectory, error);
        if (!services) {
            Log::error("Vellum cannot use the hosted services: " + error);
            return false;
        }
        options_.services = *services;

        session_ = std::make_unique<GameSession>(options_, /*manualClock=*/false);
        Engine& engine = session_->engine();
        PresentationOptions screen;
        screen.display = PresentationOptions::Display::Window;
        if (!parseScreenSize(options_.window, screen.width, screen.height)) {
            Log::error("--window wants WIDTHxHEIGHT, not '" + options_.window + "'");
            return false;
        }
        if (!installPresentation(engine, screen, error).render) {
            Log::error("Cannot draw the game in the page: " + error);
            return false;
        }
        stateDump(engine).add("webStorage", [] {
            const Web::StorageState s = Web::storageState();
            return nlohmann::json{{"loaded", s.loaded},     {"pending", s.pending},     {"copies", s.copies},
                                  {"failures", s.failures}, {"lastError", s.lastError}}
                .dump();
        });
        // The frames the page has stepped (its frame rate, measured from outside).
        stateDump(engine).add("webFrames", [&engine] { return std::to_string(engine.time().frameCount()); });
        // A hidden page is a paused game: its pause hooks store the preferences and the
        // database, and the page copies them into the browser's storage.
        Web::onPageHidden([&engine](bool hidden) { engine.setApplicationPaused(hidden); });
        Web::setScriptHandler([this](const std::string& lines) { return runScript(lines); });
        if (!session_->start()) return false;
        Log::info("Vellum runs in the browser; its data directory is " + dataDirectory.string());
        return true;
    }

    // The page's request, a JSON object: "lines", a runner script played at once (in this
    // call, at real speed unless "paced" is false), "locate", names whose screen points to
    // report, "tagged", a tag whose objects' points to report, and "dump" (false: no dump).
    // The answer: the script's "status" and "failure", "points" (name: [x, y] in logical
    // pixels, or null), "ready" (name: why a player could not press it now, "" when they
    // could), "tagged" ([[x, y], ...]) and "dump", the state after it as the runner's `dump`
    // writes it.
    std::string runScript(const std::string& text) {
        const auto request = nlohmann::json::parse(text, nullptr, false);
        if (!request.is_object()) return R"({"status":1,"failure":"the request is not a JSON object"})";
        Engine& engine = session_->engine();
        nlohmann::json answer{{"status", 0}, {"failure", ""}};
        if (auto lines = request.find("lines"); lines != request.end() && lines->is_string()) {
            // No copy into the browser's storage can end within this call: the script's
            // completions are not held back for one.
            Web::CompletionsUnheld unheld;
            ScriptRunner runner(engine);
            // At 60 frames a second of real time, as a script plays in a desktop window: the
            // game's real-time waits (fades, the day check) keep to its game time. The page
            // cannot sleep, so the pacer spins; the page shows the frames after the script.
            FramePacer::Timing spin;
            spin.sleepUntil = [](FramePacer::Clock::time_point t) {
                while (FramePacer::Clock::now() < t) {
                }
            };
            FramePacer pacer(static_cast<int>(std::lround(1.0f / ScriptRunner::kStep)), std::move(spin));
            // "paced": false plays it as fast as the page runs (a benchmark's frames).
            const bool paced = request.value("paced", true);
            if (paced) runner.setFramePacer([&] { pacer.wait(engine.time().targetFrameRate()); });
            answer["status"] = runner.runText(lines->get<std::string>());
            answer["failure"] = runner.failure();
        }
        nlohmann::json points = nlohmann::json::object();
        nlohmann::json ready = nlohmann::json::object();
        if (auto names = request.find("locate"); names != request.end() && names->is_array()) {
            for (const auto& name : *names) {
                if (!name.is_string()) continue;
                const std::string& text = name.get_ref<const std::string&>();
                const auto point = screenPointOf(engine, text);
                points[text] = point ? nlohmann::json::array({point->first, point->second}) : nlohmann::json();
                ready[text] = whyCannotPressNow(engine, text);
            }
        }
        answer["points"] = points;
        answer["ready"] = ready;
        if (auto tag = request.find("tagged"); tag != request.end() && tag->is_string()) {
            nlohmann::json tagged = nlohmann::json::array();
            for (const auto& [x, y] : screenPointsOfTagged(engine, tag->get<std::string>())) tagged.push_back({x, y});
            answer["tagged"] = tagged;
        }
        if (!request.value("dump", true)) return answer.dump();
        const std::string dumpFile = "/tmp/vellum-page-dump.json";
        std::filesystem::remove(dumpFile);
        ScriptRunner dumper(engine);
        nlohmann::json dump;
        if (dumper.runText("dump " + dumpFile + "\n") == 0) {
            std::ifstream in(dumpFile, std::ios::binary);
            dump = nlohmann::json::parse(in, nullptr, false);
            if (dump.is_discarded()) dump = nullptr;
        }
        answer["dump"] = dump;
        return answer.dump();
    }

    AppOptions options_;
    std::unique_ptr<DataDirectoryLock> lock_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace

int runInBrowser(const AppOptions& given) {
    Log::setStderrEnabled(true);
    AppOptions options = given;
    if (options.dataDirectory.empty()) {
        options.dataDirectory = Web::inBrowser() ? Web::browserDataDirectory().string() : defaultDataDirectory().string();
    }
    // The frames own the game: in the browser they outlive this call.
    auto game = std::make_shared<BrowserGame>(options);
    Web::runFrames(options.dataDirectory, [game] { return game->frame(); });
    return 0;
}

}  // namespace Vellum::App
