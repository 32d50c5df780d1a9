#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Testing {

// Plays tests/Scenes/scripts/<scriptName> as `vellum --headless --script` would, on
// `dataDir` (seed 7 unless given), with every quoted-or-plain word listed in `renames` (a file the
// script writes, like "home-state.json") pointed into `outDir`. Returns the runner's
// status; `failure` says why it failed. `clock` is the `--clock` option (empty: none).
// `seed` seeds the random source. `services` is the `--services` address (empty: the embedded backend).
// `locale` is the system's locale the game sees (LANG; empty: none, so Traditional Chinese).
int playSceneScript(const std::filesystem::path& dataDir, const std::string& scriptName,
                    const std::filesystem::path& outDir, const std::vector<std::string>& renames,
                    std::string& failure, const std::string& clock = {}, std::uint64_t seed = 7,
                    const std::string& services = {}, const std::string& locale = {});

// The same with the script's text given (`sceneScriptText` reads one of tests/Scenes/scripts/,
// empty when there is none), so a test can play a script with lines of its own.
int playSceneScriptText(const std::filesystem::path& dataDir, std::string script, const std::filesystem::path& outDir,
                        const std::vector<std::string>& renames, std::string& failure, const std::string& clock = {},
                        std::uint64_t seed = 7, const std::string& services = {}, const std::string& locale = {});
std::string sceneScriptText(const std::string& scriptName);

// One headless game on `dataDir` that plays several scripts one after another, each from
// where the last one left the game (a soak of many tours in one run).
class ScriptSession {
public:
    explicit ScriptSession(const std::filesystem::path& dataDir, std::uint64_t seed = 7);
    ~ScriptSession();
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    bool started() const { return started_; }
    // Collects a frame's pictures every `frames` frames the scripts advance (0: never), as a
    // window would draw them: texts are drawn into pictures, with nothing shown or saved.
    void drawEvery(int frames) { drawEvery_ = frames; }
    // As playSceneScript, on this session's game.
    int play(const std::string& scriptName, const std::filesystem::path& outDir,
             const std::vector<std::string>& renames, std::string& failure);

private:
    struct Game;
    std::unique_ptr<Game> game_;
    bool started_ = false;
    int drawEvery_ = 0;
};

nlohmann::json readJsonFile(const std::filesystem::path& file);

// Where a runner test writes its screenshots and dumps: the folder VELLUM_SHOTS names, so they
// can be looked at, else `fallback` (the test's own temporary folder).
std::filesystem::path shotsDirectory(const std::filesystem::path& fallback);

// Whether a dump's "objects" (the active scene objects) hold one named `name`.
bool dumpShows(const nlohmann::json& state, const std::string& name);

}  // namespace Vellum::Testing
