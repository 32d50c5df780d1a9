/*
 * Builds an animation controller from JSON text and refuses data that an Animator could not play.
 * Parsing goes parameters, states, entry, then transitions, because the later parts are checked by
 * name against the earlier ones. Helpers report bad content by throwing, and fromJson turns that
 * into a null result and an error text. load() adds reading the asset and logging, and the two
 * find methods serve both the checks here and playback.
 */
#include "Platform/Sprites/AnimatorController.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace Vellum::Platform {

namespace {
using nlohmann::json;

// A separate type lets fromJson tell content errors, whose text is passed on as it is, from
// exceptions of the JSON library, which get a prefix.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing or null field gives the fallback, but a wrong type throws: a null "length" becomes 1,
// while "2" in quotes is refused.
float num(const json& o, const char* key, float fallback, const std::string& where) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw Fault(where + "." + key + " is not a number");
    return it->get<float>();
}

// A missing track gives an empty list, which leaves that part of the pose at rest. With `single`
// the number is read from "value" into x and y stays 0. An omitted coordinate is 0 in every track,
// so a scale key needs both x and y.
std::vector<AnimatorKey> keys(const json& state, const char* key, bool single, const std::string& where) {
    std::vector<AnimatorKey> out;
    auto it = state.find(key);
    if (it == state.end()) return out;
    if (!it->is_array()) throw Fault(where + "." + key + " is not an array");
    for (const auto& k : *it) {
        if (!k.is_object()) throw Fault(where + "." + key + " has a key that is not an object");
        AnimatorKey a;
        a.time = num(k, "time", 0, where);
        a.x = single ? num(k, "value", 0, where) : num(k, "x", 0, where);
        a.y = single ? 0 : num(k, "y", 0, where);
        out.push_back(a);
    }
    // Sampling relies on this order for its end checks and binary search. The stable sort keeps
    // keys of equal time in file order, so two keys at 0.5 make a jump from the first to the
    // second.
    std::stable_sort(out.begin(), out.end(), [](const AnimatorKey& a, const AnimatorKey& b) { return a.time < b.time; });
    return out;
}
}  // namespace

// Returns the first exact match, or null. The pointer leads into the vector, so adding or removing
// states makes it invalid.
const AnimatorStateData* AnimatorController::findState(std::string_view stateName) const {
    for (const auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

// Null means unknown, which Animator's setters log as an error and its GetBool reads as false.
const AnimatorParameter* AnimatorController::findParameter(std::string_view parameterName) const {
    for (const auto& p : parameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

// `error` is written only on failure. The label becomes the controller's name and is not checked.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(std::string_view text, std::string_view label,
                                                                 std::string& error) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::string(label);
    try {
        json root = json::parse(text.begin(), text.end());
        if (!root.is_object()) throw Fault("not a JSON object");
        if (auto it = root.find("parameters"); it != root.end()) {
            if (!it->is_object()) throw Fault("\"parameters\" is not an object");
            for (const auto& [name, value] : it->items()) {
                AnimatorParameter p;
                p.name = name;
                if (value.is_boolean()) {
                    p.defaultValue = value.get<bool>();
                } else if (value.is_string() && value.get<std::string>() == "trigger") {
                    p.isTrigger = true;
                } else {
                    throw Fault("parameter \"" + name + "\" is neither a boolean nor \"trigger\"");
                }
                c->parameters.push_back(std::move(p));
            }
        }
        auto states = root.find("states");
        // At least one state is required, which is what makes front() valid when the entry is
        // chosen below.
        if (states == root.end() || !states->is_object() || states->empty()) throw Fault("no \"states\"");
        for (const auto& [name, s] : states->items()) {
            std::string where = "state \"" + name + "\"";
            if (!s.is_object()) throw Fault(where + " is not an object");
            AnimatorStateData state;
            state.name = name;
            state.length = num(s, "length", 1, where);
            // Animator divides by the length, so 0 must not get through. Written as a negation,
            // the test would refuse NaN too.
            if (!(state.length > 0)) throw Fault(where + " has a length that is not above 0");
            // Unlike num(), value() falls back only when the field is absent; a wrong type throws
            // a library exception, which is caught at the end.
            state.loop = s.value("loop", false);
            state.speed = num(s, "speed", 1, where);
            state.position = keys(s, "position", false, where);
            state.scale = keys(s, "scale", false, where);
            state.rotation = keys(s, "rotation", true, where);
            if (auto e = s.find("events"); e != s.end()) {
                if (!e->is_array()) throw Fault(where + ".events is not an array");
                for (const auto& ev : *e) {
                    if (!ev.is_object() || !ev.contains("name") || !ev["name"].is_string()) {
                        throw Fault(where + " has an event without a name");
                    }
                    // Events keep their file order, which is also the order in which they are
                    // raised within one play, whatever their times.
                    state.events.push_back({num(ev, "time", 0, where), ev["name"].get<std::string>()});
                }
            }
            // A "next" that is not a string is treated as absent, with no error.
            if (auto n = s.find("next"); n != s.end() && n->is_string()) state.next = n->get<std::string>();
            c->states.push_back(std::move(state));
        }
        // The library's default object type iterates by sorted key, so without "entry" the first
        // state by name is used: with "Walk" and "Idle" it is "Idle", whichever is written first.
        c->entry = root.value("entry", c->states.front().name);
        if (!c->findState(c->entry)) throw Fault("the entry state \"" + c->entry + "\" does not exist");
        // Checked only after all states are read, since "next" may name a state that comes later.
        for (const auto& s : c->states) {
            if (!s.next.empty() && !c->findState(s.next)) throw Fault("state \"" + s.name + "\" goes on to a missing state");
        }
        if (auto t = root.find("transitions"); t != root.end()) {
            if (!t->is_array()) throw Fault("\"transitions\" is not an array");
            for (const auto& tr : *t) {
                AnimatorTransition transition;
                // A transition without "from" applies to every state. "Any" is a keyword here and
                // is not looked up among the states.
                transition.from = tr.value("from", std::string("Any"));
                transition.to = tr.value("to", std::string());
                // The fallback is negative because playback tests the exit time only from 0
                // upwards.
                transition.exitTime = num(tr, "exitTime", -1, "a transition");
                if (transition.from != "Any" && !c->findState(transition.from)) {
                    throw Fault("a transition leaves the missing state \"" + transition.from + "\"");
                }
                if (!c->findState(transition.to)) throw Fault("a transition goes to the missing state \"" + transition.to + "\"");
                if (auto conds = tr.find("conditions"); conds != tr.end()) {
                    for (const auto& cond : *conds) {
                        AnimatorCondition condition;
                        condition.parameter = cond.value("parameter", std::string());
                        condition.value = cond.value("value", true);
                        // Refused here because at playback a condition on an unknown parameter
                        // fails, and the transition could then not be taken.
                        if (!c->findParameter(condition.parameter)) {
                            throw Fault("a transition tests the missing parameter \"" + condition.parameter + "\"");
                        }
                        transition.conditions.push_back(std::move(condition));
                    }
                }
                // File order is kept and acts as priority: of several transitions from the same
                // source that hold, the first is taken.
                c->transitions.push_back(std::move(transition));
            }
        }
    } catch (const json::exception& e) {
        // This also covers well-formed JSON with a field of the wrong type, such as a number for
        // "loop".
        error = std::string("not valid JSON: ") + e.what();
        return nullptr;
    } catch (const Fault& e) {
        error = e.what();
        return nullptr;
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::load(std::string_view assetPath) {
    Engine* engine = Engine::currentOrNull();
    // Without a running engine the result is null and nothing is logged, unlike the two failures
    // below.
    if (!engine) return nullptr;
    auto text = engine->assets().readText(assetPath);
    if (!text.success) {
        Log::error("Cannot load the animation controller '" + std::string(assetPath) + "': " + text.error);
        return nullptr;
    }
    std::string error;
    auto controller = fromJson(text.text, assetPath, error);
    if (!controller) Log::error("The animation controller '" + std::string(assetPath) + "' is damaged: " + error);
    return controller;
}

}  // namespace Vellum::Platform
