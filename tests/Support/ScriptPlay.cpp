#include "Support/ScriptPlay.hpp"

#include "App/GameSession.hpp"
#include "App/ScriptRunner.hpp"
#include "Platform/Render/Presentation.hpp"
#include "Support/TestPaths.hpp"

#include <fstream>
#include <iterator>

namespace Vellum::Testing {

int playSceneScript(const std::filesystem::path& dataDir, const std::string& scriptName,
                    const std::filesystem::path& outDir, const std::vector<std::string>& renames,
                    std::string& failure, const std::string& clock, std::uint64_t seed,
                    const std::string& services) {
    std::string script = sceneScriptText(scriptName);
    if (script.empty()) {
        failure = "no script " + scriptName;
        return 1;
    }
    return playSceneScriptText(dataDir, std::move(script), outDir, renames, failure, clock, seed, services);
}

std::string sceneScriptText(const std::string& scriptName) {
    std::ifstream in(sourceDir() / "Scenes" / "scripts" / scriptName);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int playSceneScriptText(const std::filesystem::path& dataDir, std::string script, const std::filesystem::path& outDir,
                        const std::vector<std::string>& renames, std::string& failure, const std::string& clock,
                        std::uint64_t seed, const std::string& services) {
    for (const std::string& name : renames) {
        const std::string target = "\"" + (outDir / name).string() + "\"";
        std::size_t at = 0;
        bool found = false;
        while ((at = script.find(name, at)) != std::string::npos) {
            script.replace(at, name.size(), target);
            at += target.size();
            found = true;
        }
        if (!found) {
            failure = "the script does not write " + name;
            return 1;
        }
    }

    App::AppOptions options;
    options.headless = true;
    options.dataDirectory = dataDir.string();
    options.seed = seed;
    options.seedGiven = true;
    options.clock = clock;
    options.services = services;
    App::GameSession session(options, /*manualClock=*/true);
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

nlohmann::json readJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace Vellum::Testing
