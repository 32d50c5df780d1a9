#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::App {

// One line of a runner script: its number in the file and its words (the verb first).
struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
};

struct ParsedScript {
    bool ok = false;
    std::vector<ScriptLine> lines;
    std::string error;  // "line N: ..." when not ok
};

// Splits a script into lines of words: `#` starts a comment, a word with spaces is
// written in double quotes (\" and \\ inside them), blank lines are skipped. Every
// verb and its arguments are checked, so a malformed script fails before it runs.
ParsedScript parseScript(const std::string& text);

// The text at `pointer` in the JSON file `file` (a dump written earlier, by this run or
// another), as the verb `type-from` types it; empty with `error` set when the file, the place
// or a text there is missing.
std::string textFromJsonFile(const std::string& file, const std::string& pointer, std::string& error);

// Where `tap NAME` touches: the logical screen point (origin bottom left, y up) of the active
// object NAME (`NAME*`: the first pressable one whose name starts so); empty when there is
// none or it has no place on the screen. The browser test taps there with a real touch.
std::optional<std::pair<float, float>> screenPointOf(Platform::Engine& engine, const std::string& name);

// Why a player could not press NAME now, at the point `screenPointOf` gives (empty when they
// could): as `wait-ready` waits, a panel still in its first moments counting as "still appearing".
std::string whyCannotPressNow(Platform::Engine& engine, const std::string& name);

// The logical screen points of the active objects tagged `tag` (the drops on the home screen).
std::vector<std::pair<float, float>> screenPointsOfTagged(Platform::Engine& engine, const std::string& tag);

// Plays a script on a running engine at a fixed 60 frames per second of game time.
// Verbs: wait, frames, wait-for, wait-ready, wait-log, click, type, type-from, touch, tap,
// double-tap, hold, swipe, drag, screenshot, dump, quit, clock. A click, tap or hold that a
// player could not have made at that moment fails the run. Screen points are logical pixels, origin at the
// bottom left, y up.
class ScriptRunner {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit ScriptRunner(Platform::Engine& engine) : engine_(engine) {}

    // 0 when the script ran to its end or quit, 1 on a failure (see failure()).
    int run(const ParsedScript& script);
    int runFile(const std::filesystem::path& file);
    int runText(const std::string& text);

    // Called after every frame the script advances (a window paces itself to real time).
    void setFramePacer(std::function<void()> pacer) { pacer_ = std::move(pacer); }

    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }

private:
    int fail(std::string message);

    Platform::Engine& engine_;
    std::function<void()> pacer_;
    std::string failure_;
    bool quit_ = false;
};

}  // namespace Vellum::App
