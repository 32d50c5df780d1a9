/*
 * Parses a script of player actions and plays it against a running engine, frame by frame. The
 * whole text is split and checked first, so a mistake in the last line stops the script before the
 * first line acts, and the runner can then use the words without checking them again. Lines find
 * objects by name, turn them into screen points and inject touches or typed text; verbs that set
 * the player up go to runGameVerb. Engine frames pass only where a line steps them. The first
 * failing line ends the run with status 1 and leaves its reason in failure_.
 */
#include "App/ScriptRunner.hpp"

#include "Platform/AtomicFile.hpp"

#include "App/ScriptGameVerbs.hpp"
#include "App/ScriptPress.hpp"
#include "Framework/EngineFigures.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/WallClock.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/UI/InputField.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Selectable.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace Vellum::App {

using namespace Vellum::Platform;

namespace {

// The whole word must be the number, so "1.5s" is refused while "1e3" passes. "inf" and "nan" do
// parse, and the isfinite test is what keeps them out.
bool toNumber(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc{} && r.ptr == end && std::isfinite(out);
}

// What a script may ask for: a day of game time in one step, a million frames, points
// within a hundred thousand pixels of the screen. Beyond these a number is a typo.
constexpr double kMaxSeconds = 86400;
// The bound also makes it sound to narrow a count from long to the int that `step` takes.
constexpr long kMaxFrames = 1000000;
constexpr double kMaxCoordinate = 100000;

// Whole numbers only: "10.5" stops at the dot, short of the end, and is refused.
bool toCount(const std::string& word, long& out) {
    const char* end = word.data() + word.size();
    auto r = std::from_chars(word.data(), end, out);
    return r.ec == std::errc{} && r.ptr == end && out >= 0 && out <= kMaxFrames;
}

// Splits one line into words; false with `error` on an unterminated quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // A carriage return counts as a blank because getline removes only the line feed; without
        // this, a script with Windows line ends would carry it into the last word of a line.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // A comment starts only where a word could start. Inside an unquoted word the sign is
        // ordinary, so "Item#2" remains one word.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // Only a quote and a backslash can be escaped. Before any other character the
                // backslash is kept as it stands, so a path such as "C:\shots" needs no doubling.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
            // Refuses text glued to a closing quote, such as "ab"cd, which would otherwise quietly
            // become two words and shift the arguments after it.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                error = "a quoted text must be followed by a space";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // An empty quoted text is pushed as an empty word and counts as an argument; that is how a
        // script types nothing into a field to clear it.
        words.push_back(std::move(word));
    }
    return true;
}

struct VerbShape {
    const char* verb;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* usage;
};

// Argument counts leave out the verb, and a difference between the two numbers marks an optional
// last argument. Each verb listed here needs its own branch in ScriptRunner::run, because a line
// whose verb matches no branch there is passed over without an error.
constexpr VerbShape kVerbs[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"frames", 1, 1, "frames N"},
    {"wait-for", 1, 2, "wait-for NAME [TIMEOUT]"},
    {"wait-ready", 1, 2, "wait-ready NAME [TIMEOUT]"},
    {"wait-log", 1, 2, "wait-log TEXT [TIMEOUT]"},
    {"click", 1, 1, "click NAME"},
    {"type", 2, 2, "type NAME TEXT"},
    {"type-from", 3, 3, "type-from NAME FILE POINTER"},
    {"touch", 3, 3, "touch X Y PHASE"},
    {"tap", 1, 1, "tap NAME"},
    {"double-tap", 1, 2, "double-tap NAME [SECONDS]"},
    {"hold", 2, 2, "hold NAME SECONDS"},
    {"swipe", 5, 5, "swipe X1 Y1 X2 Y2 SECONDS"},
    {"drag", 2, 3, "drag NAME TARGET [SECONDS]"},
    {"screenshot", 1, 1, "screenshot FILE"},
    {"dump", 1, 1, "dump FILE"},
    {"quit", 0, 0, "quit"},
    {"clock", 1, 1, "clock TIME"},
};

// Checks a line's arguments; empty when it is well formed.
std::string check(const ScriptLine& line) {
    // The line must have at least one word; parseScript drops blank lines before calling.
    const std::string& verb = line.words.front();
    const VerbShape* shape = nullptr;
    for (const auto& s : kVerbs) {
        if (verb == s.verb) shape = &s;
    }
    std::size_t args = line.words.size() - 1;
    // Game verbs are looked up first here but last in ScriptRunner::run, so the two tables must
    // not share a name: the line would be checked as one verb and run as the other.
    if (const GameVerbShape* game = gameVerbShape(verb)) {
        if (args < game->minArgs || args > game->maxArgs) return "expected: " + std::string(game->usage);
        return checkGameVerb(line);
    }
    if (!shape) return "unknown verb '" + verb + "'";
    if (args < shape->minArgs || args > shape->maxArgs) return "expected: " + std::string(shape->usage);
    // A span of seconds: 0 to a day.
    auto seconds = [&](std::size_t i, const char* what) -> std::string {
        double v;
        // `v` has no starting value, so the range may be tested only after toNumber has succeeded;
        // the order of the conditions sees to that.
        if (!toNumber(line.words[i], v) || v < 0 || v > kMaxSeconds) {
            return std::string(what) + " must be a number of seconds from 0 to 86400, not '" + line.words[i] + "'";
        }
        return {};
    };
    // A screen point's coordinate: off the screen is allowed, within reason.
    auto coordinate = [&](std::size_t i, const char* what) -> std::string {
        double v;
        if (!toNumber(line.words[i], v) || std::abs(v) > kMaxCoordinate) {
            return std::string(what) + " must be a number from -100000 to 100000, not '" + line.words[i] + "'";
        }
        return {};
    };
    std::string error;
    // The seconds are the first argument of "wait" but the second of "hold", which has the
    // object's name before them.
    if (verb == "wait" || verb == "hold") error = seconds(verb == "wait" ? 1 : 2, "SECONDS");
    if (verb == "frames") {
        long n;
        if (!toCount(line.words[1], n)) {
            error = "N must be a whole number from 0 to 1000000, not '" + line.words[1] + "'";
        }
    }
    if ((verb == "wait-for" || verb == "wait-ready" || verb == "wait-log") && args == 2) error = seconds(2, "TIMEOUT");
    if (verb == "touch") {
        error = coordinate(1, "X");
        if (error.empty()) error = coordinate(2, "Y");
        TouchPhase phase;
        if (error.empty() && !parseTouchPhase(line.words[3], phase)) {
            error = "PHASE must be began, moved, stationary, ended or cancelled, not '" + line.words[3] + "'";
        }
    }
    if (verb == "swipe") {
        // Stops at the first bad coordinate so that its message is not replaced by the next one's
        // empty result.
        for (std::size_t i = 1; i <= 4 && error.empty(); ++i) error = coordinate(i, "a coordinate");
        if (error.empty()) error = seconds(5, "SECONDS");
    }
    if (verb == "drag" && args == 3) error = seconds(3, "SECONDS");
    if (verb == "double-tap" && args == 2) error = seconds(2, "SECONDS");
    // An empty pointer, which in JSON means the whole document, is refused as well. The file
    // itself is not opened here, since an earlier "dump" line of the same script may be what
    // writes it.
    if (verb == "type-from" && (line.words[3].empty() || line.words[3].front() != '/')) {
        error = "POINTER must be a JSON pointer like /saveTransfer/transferCode, not '" + line.words[3] + "'";
    }
    // The runner dereferences the parsed time without a test and relies on this refusal.
    if (verb == "clock" && !LocalDateTime::parse(line.words[1])) {
        error = "TIME must be a local date and time like 2026-12-23T03:59:00, not '" + line.words[1] + "'";
    }
    return error;
}

// Meant for words that check has accepted; an unreadable one would silently count as 0.
double numberAt(const ScriptLine& line, std::size_t i) {
    double v = 0;
    toNumber(line.words[i], v);
    return v;
}

// At least one frame, even for 0 seconds: a stroke divides by this count, and a hold needs a frame
// to be held in. With a step of 1/60 s, 0.5 s gives 30 frames.
int framesFor(double seconds) { return std::max(1, static_cast<int>(std::lround(seconds / ScriptRunner::kStep))); }

// Where an object shows on the screen: a UI element by its rectangle's centre, a
// world object through the main camera.
std::optional<Vec2> screenPositionOf(const SceneObject& object) {
    if (object.getComponent<RectTransform>()) {
        UiFrame frame = uiFrame(object);
        // A UI element without a valid rectangle does not fail here but falls through to the
        // camera below, like a world object.
        if (frame.valid) return frame.rect.center();
    }
    Camera* camera = Camera::main();
    // No camera means no position, which callers report in their own words.
    if (!camera) return std::nullopt;
    return camera->WorldToScreenPoint(object.transform().position()).xy();
}

// The first active object whose name starts with `prefix` and that can be pressed now.
SceneObject* firstPressable(const Engine& engine, const std::string& prefix) {
    for (SceneObject* object : engine.liveObjects()) {
        // rfind with position 0 can match only at the start of the name, so comparing its result
        // with 0 tests for the prefix.
        if (!object->activeInHierarchy() || object->name().rfind(prefix, 0) != 0) continue;
        auto* control = object->getComponent<Selectable>();
        // Pressable here means having an interactable control. Whether something covers the object
        // is not considered; whyCannotPress answers that later.
        if (control && control->IsInteractable()) return object;
    }
    return nullptr;
}

// A player scrolls to what they press: an element inside a scroll view is brought to the
// view's middle. Returns whether the content moved.
bool scrollIntoView(const SceneObject& object) {
    // Climbs to the nearest scroll view that has content and deals with that one alone; scroll
    // views further out are not moved.
    for (SceneObject* above = object.parent(); above; above = above->parent()) {
        auto* scroll = above->getComponent<ScrollRect>();
        if (!scroll || !scroll->content) continue;
        const UiFrame view = uiFrame(*above);
        const UiFrame element = uiFrame(object);
        // An element whose centre already shows is left where it is, so a click on it causes no
        // scroll and no extra frame.
        if (!view.valid || !element.valid || view.rect.contains(element.rect.center())) return false;
        // The shift is measured in screen pixels but the content is placed in its own units. A
        // shift of 120 pixels at 2 pixels per unit moves the content by 60. The test for 0 below
        // guards this division.
        const float perUnit = scroll->content->pixelsPerUnit();
        if (perUnit <= 0) return false;
        const Vec2 shift = view.rect.center() - element.rect.center();
        // Moves only along the directions the view scrolls in, as a finger could, so a vertical
        // list keeps its horizontal place.
        if (scroll->vertical) scroll->content->anchoredPosition.y += shift.y / perUnit;
        if (scroll->horizontal) scroll->content->anchoredPosition.x += shift.x / perUnit;
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::pair<float, float>> screenPointOf(Engine& engine, const std::string& name) {
    // A trailing star asks for the first pressable object with that beginning: "Buy*" can find
    // "BuyButton". A lone "*" is taken as a literal name, because an empty prefix would match
    // every object.
    SceneObject* object = name.size() > 1 && name.back() == '*' ? firstPressable(engine, name.substr(0, name.size() - 1))
                                                                : engine.find(name);
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    const auto p = screenPositionOf(*object);
    if (!p) return std::nullopt;
    return std::make_pair(p->x, p->y);
}

std::string whyCannotPressNow(Engine& engine, const std::string& name) {
    SceneObject* object = name.size() > 1 && name.back() == '*' ? firstPressable(engine, name.substr(0, name.size() - 1))
                                                                : engine.find(name);
    if (!object || !object->activeInHierarchy()) return "there is no active object named \"" + name + "\"";
    const auto p = screenPositionOf(*object);
    if (!p) return "not on the screen (no camera)";
    // Asked before the full check, so a panel that is still ignoring presses gives this short
    // reason even when the object is also disabled or covered.
    if (pressGuardLeft(engine, *p) > 0) return "still appearing";
    return whyCannotPress(engine, *object, *p);
}

// Tagged objects that are inactive or have no screen position are left out, so the list can be
// shorter than the number of objects with the tag, or empty.
std::vector<std::pair<float, float>> screenPointsOfTagged(Engine& engine, const std::string& tag) {
    std::vector<std::pair<float, float>> points;
    for (SceneObject* object : engine.findObjectsWithTag(tag)) {
        if (!object->activeInHierarchy()) continue;
        if (const auto p = screenPositionOf(*object)) points.emplace_back(p->x, p->y);
    }
    return points;
}

std::string textFromJsonFile(const std::string& file, const std::string& pointer, std::string& error) {
    // Never waiting on a pipe at the name, nor reading more than a dump could hold.
    const FileRead read = readFileUpTo(file, 64u << 20);
    // No content covers both a missing file and a failed read; an empty error text is what tells
    // the first from the second.
    if (!read.content) {
        error = "cannot read " + file + (read.error.empty() ? std::string(": there is no such file") : ": " + read.error);
        return {};
    }
    // Parsing with exceptions turned off gives a discarded value for bad JSON, which is tested
    // next. The lookup below does throw and therefore has its own handler.
    const auto json = nlohmann::json::parse(*read.content, nullptr, false);
    if (json.is_discarded()) {
        error = file + " is not JSON";
        return {};
    }
    try {
        // Both a malformed pointer and a path that is absent throw here, and both end in the "has
        // nothing at" message.
        const auto& value = json.at(nlohmann::json::json_pointer(pointer));
        if (value.is_string()) return value.get<std::string>();
        // A number is returned as its JSON text, so 42 becomes "42". Booleans, null, arrays and
        // objects are refused as not being text.
        if (value.is_number()) return value.dump();
        error = pointer + " in " + file + " is not a text";
    } catch (const nlohmann::json::exception&) {
        error = file + " has nothing at " + pointer;
    }
    // An empty result alone does not show failure, because an empty JSON string returns the same
    // on success. Callers start with an empty `error` and test that.
    return {};
}

ParsedScript parseScript(const std::string& text) {
    ParsedScript script;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the one an
        // editor shows.
        ++number;
        ScriptLine line;
        line.number = number;
        std::string error;
        if (!splitWords(raw, line.words, error)) {
            // Returns at the first mistake with `ok` not set; lines accepted before it may already
            // be in the result, so callers must look at `ok` before using them.
            script.error = "line " + std::to_string(number) + ": " + error;
            return script;
        }
        if (line.words.empty()) continue;
        error = check(line);
        if (!error.empty()) {
            script.error = "line " + std::to_string(number) + ": " + error;
            return script;
        }
        script.lines.push_back(std::move(line));
    }
    script.ok = true;
    return script;
}

// Returns the failing exit status so that a caller can record the reason, log it and leave in one
// statement.
int ScriptRunner::fail(std::string message) {
    failure_ = std::move(message);
    Log::error("Script failed: " + failure_);
    return 1;
}

int ScriptRunner::runFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Tested before opening, so a directory or a pipe is refused with a clear message instead of
    // being read.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return fail("the script " + file.string() + " is not a file" + (ec ? ": " + ec.message() : std::string()));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the script " + file.string());
    std::stringstream text;
    // An empty file leaves the text empty, which parses as a script without lines and ends with
    // status 0.
    text << in.rdbuf();
    return runText(text.str());
}

int ScriptRunner::runText(const std::string& text) {
    ParsedScript script = parseScript(text);
    if (!script.ok) return fail(script.error);
    return run(script);
}

int ScriptRunner::run(const ParsedScript& script) {
    // Repeated here because a caller may hand over a parsed script directly, without going through
    // runText.
    if (!script.ok) return fail(script.error);
    // Created before the first line runs, so that "wait-log" can also find a message logged by an
    // earlier line, before the wait began.
    LogCapture log;
    // May be null. The verbs that send input test for it first and fail with a message, and
    // touchFrame merely skips the injection.
    InputSystem* input = engine_.system<InputSystem>();
    Vec2 lastTouch{0, 0};
    // Stops early once the engine has been asked to quit, so fewer than `n` frames may run. Loops
    // that wait for something need their own limit or quit test besides this.
    auto step = [&](int n = 1) {
        for (int i = 0; i < n && !engine_.quitRequested(); ++i) {
            engine_.step(kStep);
            if (pacer_) pacer_();
        }
    };
    // Injects one touch and runs one frame, so every phase is seen in a frame of its own. The
    // movement is measured from the previous touch: (100, 200) followed by (110, 190) gives (10,
    // -10), and a new touch begins with none. lastTouch outlives the line, which lets successive
    // "touch" lines form one gesture.
    auto touchFrame = [&](Vec2 p, TouchPhase phase) {
        if (input) input->injectTouch({0, p, phase == TouchPhase::Began ? Vec2{0, 0} : p - lastTouch, phase});
        lastTouch = p;
        step();
    };
    auto stroke = [&](Vec2 from, Vec2 to, double seconds) {
        touchFrame(from, TouchPhase::Began);
        int n = framesFor(seconds);
        // Starts at 1 and ends at n, so the last move lands exactly on the target and the touch
        // ends there without further movement. A stroke of 300 pixels over 30 frames moves 10
        // pixels a frame, with one frame more for the start and one for the end.
        for (int i = 1; i <= n; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(n);
            touchFrame(from + (to - from) * t, TouchPhase::Moved);
        }
        touchFrame(to, TouchPhase::Ended);
    };

    for (const ScriptLine& line : script.lines) {
        // A game that quits by itself ends the script as a success, and the lines left over are
        // not run.
        if (engine_.quitRequested()) {
            quit_ = true;
            return 0;
        }
        const std::string& verb = line.words.front();
        const std::string at = "line " + std::to_string(line.number) + ": ";
        auto needInput = [&]() { return input != nullptr; };
        auto findActive = [&](const std::string& name) {
            return name.size() > 1 && name.back() == '*' ? firstPressable(engine_, name.substr(0, name.size() - 1))
                                                         : engine_.find(name);
        };

        if (verb == "wait") {
            // Rounded to the nearest frame and allowed to be none, unlike framesFor: with a step
            // of 1/60 s, "wait 0.001" runs no frame at all.
            step(static_cast<int>(std::lround(numberAt(line, 1) / kStep)));
        } else if (verb == "frames") {
            long n = 0;
            toCount(line.words[1], n);
            step(static_cast<int>(n));
        } else if (verb == "wait-for" || verb == "wait-log") {
            double timeout = line.words.size() > 2 ? numberAt(line, 2) : 30.0;
            // Timeouts are counted in frames and not in real time, so a slow machine does not make
            // a wait fail sooner. The default of 30 s is 1800 frames with a step of 1/60 s.
            int limit = static_cast<int>(std::lround(timeout / kStep));
            auto met = [&]() {
                return verb == "wait-for" ? findActive(line.words[1]) != nullptr : log.contains(line.words[1]);
            };
            int waited = 0;
            // The condition is tested before the first step, so one that already holds costs no
            // frame, and a timeout of 0 tests exactly once.
            while (!met() && waited < limit && !engine_.quitRequested()) {
                step();
                ++waited;
            }
            // The loop also ends on the limit or on a quit, so the condition is asked once more; a
            // quit before it was met is reported as a failure.
            if (!met()) {
                std::string limit = line.words.size() > 2 ? line.words[2] : std::string("30");
                const char* what = verb == "wait-for" ? "no active object named \"" : "no log line with \"";
                return fail(at + what + line.words[1] + "\" within " + limit + " seconds");
            }
        } else if (verb == "wait-ready") {
            // Until a player could press NAME: it exists, shows, is enabled and nothing covers it.
            double timeout = line.words.size() > 2 ? numberAt(line, 2) : 30.0;
            int limit = static_cast<int>(std::lround(timeout / kStep));
            std::string why;
            // Looks the object up afresh on every call, since it may appear, vanish or be replaced
            // during the wait. Each call overwrites `why`, and an empty text means ready.
            auto ready = [&]() {
                SceneObject* object = findActive(line.words[1]);
                if (!object) {
                    why = "there is no active object named \"" + line.words[1] + "\"";
                    return false;
                }
                std::optional<Vec2> p = screenPositionOf(*object);
                why = p ? whyCannotPress(engine_, *object, *p) : std::string("not on the screen (no camera)");
                return why.empty();
            };
            int waited = 0;
            while (!ready() && waited < limit && !engine_.quitRequested()) {
                step();
                ++waited;
            }
            // The loop leaves right after a call of `ready`, so this reason describes the state in
            // the last frame, not an earlier one.
            if (!why.empty()) {
                std::string limit = line.words.size() > 2 ? line.words[2] : std::string("30");
                return fail(at + line.words[1] + " cannot take a press within " + limit + " seconds: " + why);
            }
        } else if (verb == "click" || verb == "tap" || verb == "hold" || verb == "double-tap") {
            if (!needInput()) return fail(at + "the engine has no input");
            SceneObject* object = findActive(line.words[1]);
            if (!object) return fail(at + "no active object named \"" + line.words[1] + "\"");
            std::optional<Vec2> p;
            if (verb == "click") {
                // Of the four presses only "click" scrolls, and it insists on a UI element; the
                // others also reach world objects through the camera. The rectangle is read after
                // the scroll and its frame, so the point is the element's new place.
                if (scrollIntoView(*object)) step();
                UiFrame frame = object->getComponent<RectTransform>() ? uiFrame(*object) : UiFrame{};
                if (!frame.valid) return fail(at + "\"" + line.words[1] + "\" is not a UI element");
                p = frame.rect.center();
            } else {
                p = screenPositionOf(*object);
                if (!p) return fail(at + "\"" + line.words[1] + "\" has no place on the screen (no camera)");
            }
            // A panel that has just appeared ignores presses for a moment (against a double tap):
            // a script's press is a player's who saw it appear and lets that moment pass.
            for (int guard = 0; pressGuardLeft(engine_, *p) > 0 && guard < framesFor(1.0); ++guard) step();
            // The press a player could not have made fails here, not somewhere later.
            if (std::string why = whyCannotPress(engine_, *object, *p); !why.empty()) {
                return fail(at + line.words[1] + " cannot take the press: " + why);
            }
            touchFrame(*p, TouchPhase::Began);
            if (verb == "hold") {
                // The held frames lie between the frame that begins the touch and the one that
                // ends it: with a step of 1/60 s, "hold NAME 1" sends 60 stationary touches.
                int n = framesFor(numberAt(line, 2));
                for (int i = 0; i < n; ++i) touchFrame(*p, TouchPhase::Stationary);
            }
            touchFrame(*p, TouchPhase::Ended);
            if (verb == "double-tap") {
                // The second tap of a quick double tap lands on the same spot, whatever shows
                // there by then: no check, as a player's finger makes none.
                step(framesFor(line.words.size() > 2 ? numberAt(line, 2) : 0.15));
                touchFrame(*p, TouchPhase::Began);
                touchFrame(*p, TouchPhase::Ended);
            }
        } else if (verb == "type" || verb == "type-from") {
            std::string typed = line.words[2];
            if (verb == "type-from") {
                std::string error;
                typed = textFromJsonFile(line.words[2], line.words[3], error);
                // Judged by the error and not by the text, since a file may rightly hold an empty
                // string.
                if (!error.empty()) return fail(at + error);
            }
            SceneObject* object = findActive(line.words[1]);
            if (!object) return fail(at + "no active object named \"" + line.words[1] + "\"");
            auto* field = object->getComponent<InputField>();
            if (!field) return fail(at + "\"" + line.words[1] + "\" is not an input field");
            if (!input) return fail(at + "the engine has no input");
            // The field is selected before it is activated. Whether it then has focus is how the
            // next lines tell that it accepts typing.
            if (auto* events = EventSystem::current()) events->SetSelectedGameObject(object);
            field->ActivateInputField();
            if (!field->isFocused()) return fail(at + "the input field \"" + line.words[1] + "\" is not interactable");
            // Typing nothing would send no input, so clearing the field goes through setText.
            // Otherwise the old text is dropped without a notification, and the typed text that
            // follows is the change the game hears of.
            if (typed.empty()) {
                field->setText("");
            } else {
                field->SetTextWithoutNotify("");
                input->textTyped(typed);
            }
            // The typed text needs a frame to reach the field before the field is deactivated
            // below.
            step();
            // The selection is cleared only if it is still this field, because the game may have
            // moved it elsewhere during that frame.
            if (auto* events = EventSystem::current(); events && events->currentSelectedGameObject() == object) {
                events->SetSelectedGameObject(nullptr);
            }
            field->DeactivateInputField();
            step();
        } else if (verb == "touch") {
            if (!needInput()) return fail(at + "the engine has no input");
            TouchPhase phase;
            parseTouchPhase(line.words[3], phase);
            // A raw touch goes to the given point as it is: nothing is looked up there, and no
            // check is made that a player could press it.
            touchFrame({static_cast<float>(numberAt(line, 1)), static_cast<float>(numberAt(line, 2))}, phase);
        } else if (verb == "swipe") {
            if (!needInput()) return fail(at + "the engine has no input");
            Vec2 from{static_cast<float>(numberAt(line, 1)), static_cast<float>(numberAt(line, 2))};
            Vec2 to{static_cast<float>(numberAt(line, 3)), static_cast<float>(numberAt(line, 4))};
            stroke(from, to, numberAt(line, 5));
        } else if (verb == "drag") {
            if (!needInput()) return fail(at + "the engine has no input");
            SceneObject* object = findActive(line.words[1]);
            if (!object) return fail(at + "no active object named \"" + line.words[1] + "\"");
            // The dragged object must be a UI element, while the target may be a world object as
            // well. Both points are fixed before the stroke starts, so a target that moves
            // meanwhile is not followed.
            UiFrame frame = object->getComponent<RectTransform>() ? uiFrame(*object) : UiFrame{};
            if (!frame.valid) return fail(at + "\"" + line.words[1] + "\" is not a UI element");
            SceneObject* target = findActive(line.words[2]);
            if (!target) return fail(at + "no active object named \"" + line.words[2] + "\"");
            std::optional<Vec2> to = screenPositionOf(*target);
            if (!to) return fail(at + "\"" + line.words[2] + "\" has no place on the screen (no camera)");
            stroke(frame.rect.center(), *to, line.words.size() > 3 ? numberAt(line, 3) : 0.5);
        } else if (verb == "screenshot") {
            auto* render = engine_.system<RenderSystem>();
            // An engine without a render system has no picture to save, so the line fails instead
            // of leaving the file out silently.
            if (!render) return fail(at + "the engine draws nothing");
            std::string error;
            if (!render->saveScreenshot(line.words[1], error)) return fail(at + "cannot save the screenshot: " + error);
            Log::info("Saved screenshot " + line.words[1]);
        } else if (verb == "dump") {
            nlohmann::json state;
            state["scenes"] = nlohmann::json::array();
            for (const auto& scene : engine_.scenes().loadedScenes()) state["scenes"].push_back(scene.name);
            state["objects"] = nlohmann::json::array();
            for (SceneObject* object : engine_.liveObjects()) {
                if (object->activeInHierarchy()) state["objects"].push_back(object->name());
            }
            // The figures arrive as JSON text and are parsed again, so that they become part of
            // the tree and not a quoted string inside it.
            state["engine"] = nlohmann::json::parse(engineFiguresJson(engineFigures(engine_)));
            if (auto* dump = engine_.facility<StateDump>()) {
                for (const auto& [key, provider] : dump->providers()) {
                    try {
                        // Providers write into the same top level as the entries above, so one
                        // whose key is "scenes", "objects" or "engine" would replace that entry. A
                        // provider that throws or returns bad JSON leaves null under its key, and
                        // the rest of the dump is still written.
                        state[key] = nlohmann::json::parse(provider());
                    } catch (const std::exception& e) {
                        Log::error("Cannot dump " + key + ": " + e.what());
                        state[key] = nullptr;
                    }
                }
            }
            std::filesystem::path file(line.words[1]);
            std::error_code ec;
            // The error code is not looked at, because a folder that could not be made shows up as
            // a failed write below.
            if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << state.dump(2) << '\n';
            if (!out) return fail(at + "cannot write " + line.words[1]);
        } else if (verb == "quit") {
            // Ends the script at once with success and records that it did so. The engine itself
            // is not told to quit here.
            quit_ = true;
            return 0;
        } else if (verb == "clock") {
            wallClock(engine_).set(*LocalDateTime::parse(line.words[1]));
            Log::info("Clock set to " + line.words[1]);
        } else if (isGameVerb(verb)) {
            // The verb gets the runner's own step, so frames it waits through use the same step
            // length, pacer and stop on quit as those of other lines.
            std::string error = runGameVerb(engine_, line, [&] { step(); });
            if (!error.empty()) return fail(at + error);
        }
    }
    return 0;
}

}  // namespace Vellum::App
