/*
 * Builds a state machine from JSON and steps it one move per evaluation. Loading checks the whole
 * graph in local variables and moves them into the members only at the end, so the transitions
 * kept there name states and parameters that exist. Game code and behaviours set parameters, and
 * Evaluate reads them to enter the entry state, take one transition or update the current state.
 * Behaviours receive the graph in their hooks, so they can set parameters for the next evaluation.
 */
#include "Platform/FlowGraph/FlowGraph.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Vellum::Platform {

namespace {

// Reports a broken rule of the graph format. It does not leave LoadFromText, whose catch turns it
// into an error line.
struct GraphError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The result refers into `object` and must not outlive it; `where` only names the place in the
// graph for the message.
const nlohmann::json& member(const nlohmann::json& object, const char* key, const std::string& where) {
    auto found = object.find(key);
    if (found == object.end()) throw GraphError(where + " has no \"" + key + "\"");
    return *found;
}

std::string stringMember(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto& value = member(object, key, where);
    // The kind is tested first because get would throw the library's own type error on a number or
    // list, and the message would then lack `where`.
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw GraphError(where + ": \"" + key + "\" must be a non-empty text");
    }
    return value.get<std::string>();
}

}  // namespace

FlowGraph::FlowGraph() = default;
FlowGraph::~FlowGraph() = default;

// A failed read returns before any member changes, so a graph loaded earlier stays in use.
bool FlowGraph::LoadFromAsset(const std::string& assetPath, const StateBehaviourRegistry& registry) {
    auto result = engine().assets().readText(assetPath);
    if (!result.success) {
        Log::error("Flow graph " + assetPath + " could not be loaded: " + result.error);
        return false;
    }
    return LoadFromText(result.text, assetPath, registry);
}

bool FlowGraph::LoadFromText(const std::string& jsonText, const std::string& sourceName,
                             const StateBehaviourRegistry& registry) {
    // Everything is built in locals, so a throw at any point below leaves the members as they
    // were.
    std::string name;
    std::vector<State> states;
    std::vector<Transition> anyState;
    std::map<std::string, Parameter> parameters;
    int entry = -1;
    try {
        auto root = nlohmann::json::parse(jsonText);
        if (!root.is_object()) throw GraphError("the graph must be a JSON object");
        // The name may be absent, but a name that is not text makes value() throw and fails the
        // load.
        name = root.value("name", std::string());

        const auto& params = member(root, "parameters", "the graph");
        if (!params.is_object()) throw GraphError("\"parameters\" must map names to \"bool\" or \"trigger\"");
        // Parameters are read before the transitions, which check their conditions against this
        // map. They all start as false, so no trigger is set after a load.
        for (const auto& [paramName, kind] : params.items()) {
            if (kind == "bool") {
                parameters[paramName] = Parameter{ParameterKind::Bool, false};
            } else if (kind == "trigger") {
                parameters[paramName] = Parameter{ParameterKind::Trigger, false};
            } else {
                throw GraphError("parameter \"" + paramName + "\" must be \"bool\" or \"trigger\"");
            }
        }

        const auto& stateList = member(root, "states", "the graph");
        if (!stateList.is_array() || stateList.empty()) throw GraphError("\"states\" must be a non-empty list");
        // This first pass collects all state names before any transition is read, so a state can
        // lead to one that is listed later. The stored index is the position in `states`: for "A"
        // then "B" it is 0 and 1.
        std::map<std::string, int> indexByName;
        for (const auto& s : stateList) {
            if (!s.is_object()) throw GraphError("every state must be an object");
            State state;
            state.name = stringMember(s, "name", "a state");
            if (indexByName.count(state.name)) throw GraphError("state \"" + state.name + "\" appears twice");
            indexByName[state.name] = static_cast<int>(states.size());
            states.push_back(std::move(state));
        }

        // Serves both the states' own lists and the any-state list. The order of the JSON list is
        // kept because Evaluate takes the first transition that holds. An empty "when" is accepted
        // and gives a transition that holds at every evaluation.
        auto readTransitions = [&](const nlohmann::json& list, const std::string& where) {
            std::vector<Transition> transitions;
            if (!list.is_array()) throw GraphError(where + ": \"transitions\" must be a list");
            for (const auto& t : list) {
                if (!t.is_object()) throw GraphError(where + ": every transition must be an object");
                Transition transition;
                transition.to = stringMember(t, "to", where + " transition");
                if (!indexByName.count(transition.to)) {
                    throw GraphError(where + " leads to unknown state \"" + transition.to + "\"");
                }
                const auto& when = member(t, "when", where + " transition to " + transition.to);
                if (!when.is_object()) throw GraphError(where + ": \"when\" must map parameters to true or false");
                for (const auto& [paramName, expected] : when.items()) {
                    auto param = parameters.find(paramName);
                    if (param == parameters.end()) {
                        throw GraphError(where + " tests unknown parameter \"" + paramName + "\"");
                    }
                    if (!expected.is_boolean()) throw GraphError(where + ": \"" + paramName + "\" must be true or false");
                    Condition condition{paramName, param->second.kind == ParameterKind::Trigger, expected.get<bool>()};
                    // Taking a transition consumes the triggers it tests, so a test for false
                    // would have nothing to consume.
                    if (condition.isTrigger && !condition.expected) {
                        throw GraphError(where + ": trigger \"" + paramName + "\" can only be tested for true");
                    }
                    transition.conditions.push_back(condition);
                }
                transitions.push_back(std::move(transition));
            }
            return transitions;
        };

        // In this second pass states[i] and stateList[i] describe the same state, since the first
        // pass added exactly one state per item or threw.
        for (std::size_t i = 0; i < states.size(); ++i) {
            const auto& s = stateList[i];
            auto& state = states[i];
            const std::string where = "state \"" + state.name + "\"";
            if (auto b = s.find("behaviours"); b != s.end()) {
                if (!b->is_array()) throw GraphError(where + ": \"behaviours\" must be a list");
                for (const auto& entryJson : *b) {
                    if (!entryJson.is_object()) throw GraphError(where + ": every behaviour must be an object");
                    auto className = stringMember(entryJson, "class", where + " behaviour");
                    auto behaviour = registry.make(className);
                    if (!behaviour) throw GraphError(where + " uses unknown behaviour class \"" + className + "\"");
                    // The whole entry, "class" included, is handed over as text and parsed again,
                    // so Configure can read all keys beside the class name. A std::exception
                    // thrown by Configure fails the whole load.
                    behaviour->Configure(BehaviourFields(entryJson.dump()));
                    state.behaviours.push_back(std::move(behaviour));
                }
            }
            if (auto t = s.find("transitions"); t != s.end()) state.transitions = readTransitions(*t, where);
        }
        if (auto a = root.find("anyState"); a != root.end()) anyState = readTransitions(*a, "any state");

        auto entryName = stringMember(root, "entry", "the graph");
        auto found = indexByName.find(entryName);
        if (found == indexByName.end()) throw GraphError("entry state \"" + entryName + "\" does not exist");
        entry = found->second;
    } catch (const std::exception& e) {
        // Parse and type errors of the JSON library end up here as well, not only GraphError.
        Log::error("Flow graph " + sourceName + " is damaged: " + e.what());
        return false;
    }

    // From here the new graph replaces the old one. The old behaviours are destroyed without an
    // OnStateExit, so a load must not be started from inside a hook of this graph. Setting
    // current_ to -1 makes the next Evaluate enter the new entry state.
    name_ = std::move(name);
    source_ = sourceName;
    states_ = std::move(states);
    anyState_ = std::move(anyState);
    parameters_ = std::move(parameters);
    entry_ = entry;
    current_ = -1;
    return true;
}

void FlowGraph::SetBool(const std::string& name, bool value) {
    auto found = parameters_.find(name);
    // An unknown name or a trigger is logged and otherwise ignored, so the map keeps exactly the
    // names and kinds the asset declared.
    if (found == parameters_.end() || found->second.kind != ParameterKind::Bool) {
        Log::error("Flow graph " + source_ + " has no boolean parameter \"" + name + "\"");
        return;
    }
    found->second.value = value;
}

bool FlowGraph::GetBool(const std::string& name) const {
    auto found = parameters_.find(name);
    // Unknown names and triggers read as false without an error line.
    return found != parameters_.end() && found->second.kind == ParameterKind::Bool && found->second.value;
}

void FlowGraph::SetTrigger(const std::string& name) {
    auto found = parameters_.find(name);
    if (found == parameters_.end() || found->second.kind != ParameterKind::Trigger) {
        Log::error("Flow graph " + source_ + " has no trigger \"" + name + "\"");
        return;
    }
    // A trigger is a flag and not a count: setting it twice before it is consumed allows one
    // transition, not two.
    found->second.value = true;
}

void FlowGraph::ResetTrigger(const std::string& name) {
    auto found = parameters_.find(name);
    // Unlike SetTrigger, a wrong name is passed over in silence.
    if (found != parameters_.end() && found->second.kind == ParameterKind::Trigger) found->second.value = false;
}

bool FlowGraph::IsTriggerSet(const std::string& name) const {
    auto found = parameters_.find(name);
    return found != parameters_.end() && found->second.kind == ParameterKind::Trigger && found->second.value;
}

bool FlowGraph::HasParameter(const std::string& name) const { return parameters_.count(name) != 0; }

const std::string& FlowGraph::CurrentStateName() const {
    // The function returns a reference, so the empty name needs a string that outlives the call.
    static const std::string none;
    return current_ >= 0 ? states_[static_cast<std::size_t>(current_)].name : none;
}

// The graph keeps ownership; the pointers hold until the next successful load or the graph's end.
// An unknown state and a state without behaviours both give an empty list.
std::vector<StateBehaviour*> FlowGraph::BehavioursOf(const std::string& stateName) const {
    std::vector<StateBehaviour*> found;
    int index = indexOf(stateName);
    if (index < 0) return found;
    for (const auto& b : states_[static_cast<std::size_t>(index)].behaviours) found.push_back(b.get());
    return found;
}

int FlowGraph::indexOf(const std::string& stateName) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

bool FlowGraph::holds(const Transition& transition) const {
    for (const auto& condition : transition.conditions) {
        // Loading refused conditions on undeclared parameters and nothing removes entries later,
        // so at() finds the name.
        const auto& param = parameters_.at(condition.parameter);
        if (param.value != condition.expected) return false;
    }
    return true;
}

template <class Call>
void FlowGraph::forEachBehaviour(State& state, const char* hookName, Call call) {
    // The try is inside the loop so that one failing behaviour is logged and those after it still
    // get their call.
    for (std::size_t i = 0; i < state.behaviours.size(); ++i) {
        try {
            call(*state.behaviours[i]);
        } catch (const std::exception& e) {
            Log::error("Flow graph " + source_ + ", state \"" + state.name + "\": " + hookName + " failed: " + e.what());
        }
    }
}

void FlowGraph::enter(int index) {
    // Set before the hooks run, so CurrentStateName gives the new state during OnStateEnter and
    // still the old one during OnStateExit.
    current_ = index;
    auto& state = states_[static_cast<std::size_t>(index)];
    forEachBehaviour(state, "OnStateEnter", [this](StateBehaviour& b) { b.OnStateEnter(*this); });
}

void FlowGraph::exitCurrent() {
    auto& state = states_[static_cast<std::size_t>(current_)];
    forEachBehaviour(state, "OnStateExit", [this](StateBehaviour& b) { b.OnStateExit(*this); });
}

void FlowGraph::Evaluate() {
    if (states_.empty()) return;
    // The first evaluation after a load only enters the entry state; its transitions are tested
    // from the next evaluation on.
    if (current_ < 0) {
        enter(entry_);
        return;
    }
    const Transition* taken = nullptr;
    // The any-state list comes first, so it wins when transitions in both lists hold. It may also
    // lead to the current state, which is then left and entered again.
    for (const auto* list : {&anyState_, &states_[static_cast<std::size_t>(current_)].transitions}) {
        for (const auto& transition : *list) {
            if (holds(transition)) {
                taken = &transition;
                break;
            }
        }
        if (taken) break;
    }
    // OnStateUpdate runs only when no transition is taken, so one evaluation gives either an
    // update or an exit and an enter.
    if (!taken) {
        auto& state = states_[static_cast<std::size_t>(current_)];
        forEachBehaviour(state, "OnStateUpdate", [this](StateBehaviour& b) { b.OnStateUpdate(*this); });
        return;
    }
    // Triggers are cleared before the hooks, so one that is set again in OnStateExit or
    // OnStateEnter is kept for the next evaluation. With a trigger "go" and a boolean "ready" both
    // tested for true, "go" becomes false and "ready" stays true.
    for (const auto& condition : taken->conditions) {
        if (condition.isTrigger) parameters_[condition.parameter].value = false;
    }
    // Loading checked that the target exists, so this is never -1.
    const int next = indexOf(taken->to);
    exitCurrent();
    enter(next);
}

}  // namespace Vellum::Platform
