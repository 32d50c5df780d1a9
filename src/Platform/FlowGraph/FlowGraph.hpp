#pragma once

#include "Platform/Component.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class StateBehaviour;
class StateBehaviourRegistry;

// A state machine with boolean parameters and triggers, loaded from a JSON asset
// (format in docs/flow-graphs.md). It is evaluated once per frame, after the
// frame's routines: the first transition out of the current state whose
// conditions all hold is taken, and the triggers it tests are consumed. A trigger
// stays set until a transition consumes it. Entering a state calls its
// behaviours' OnStateEnter; a state is left at the earliest on the next evaluation.
class FlowGraph : public Component {
public:
    FlowGraph();
    FlowGraph(const FlowGraph&) = delete;
    ~FlowGraph() override;

    // Loads the graph from an asset path ("Assets/..."), making behaviours with
    // `registry`. On a damaged asset, logs an error naming the file and stays empty.
    bool LoadFromAsset(const std::string& assetPath, const StateBehaviourRegistry& registry);
    // Loads from JSON text; `sourceName` names it in error lines.
    bool LoadFromText(const std::string& jsonText, const std::string& sourceName,
                      const StateBehaviourRegistry& registry);
    bool loaded() const { return !states_.empty(); }

    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // The current state's name, empty before the first evaluation.
    const std::string& CurrentStateName() const;
    const std::string& Name() const { return name_; }
    // Behaviours of a state, by state name (tests and tools).
    std::vector<StateBehaviour*> BehavioursOf(const std::string& stateName) const;

    // Runs one evaluation now (the engine does this every frame).
    void Evaluate();

protected:
    void LateUpdate() override { Evaluate(); }

private:
    struct Condition {
        std::string parameter;
        bool isTrigger = false;
        bool expected = true;
    };
    struct Transition {
        std::string to;
        std::vector<Condition> conditions;
    };
    struct State {
        std::string name;
        std::vector<std::unique_ptr<StateBehaviour>> behaviours;
        std::vector<Transition> transitions;
    };
    enum class ParameterKind { Bool, Trigger };
    struct Parameter {
        ParameterKind kind;
        bool value = false;
    };

    int indexOf(const std::string& stateName) const;
    bool holds(const Transition& transition) const;
    void enter(int index);
    void exitCurrent();
    template <class Call>
    void forEachBehaviour(State& state, const char* hookName, Call call);

    std::string name_;
    std::string source_;
    std::vector<State> states_;
    std::vector<Transition> anyState_;
    std::map<std::string, Parameter> parameters_;
    int entry_ = -1;
    int current_ = -1;
};

}  // namespace Vellum::Platform
