#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class BehaviourFields;
class FlowGraph;

// A behaviour attached to a state of a flow graph: the graph calls it when it
// enters the state, every frame while the state is current, and when it leaves.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;

    // Reads the behaviour's configured fields from the graph asset.
    virtual void Configure(const BehaviourFields& fields) {}

    virtual void OnStateEnter(FlowGraph& graph) {}
    virtual void OnStateUpdate(FlowGraph& graph) {}
    virtual void OnStateExit(FlowGraph& graph) {}
};

// Makes state behaviours by class name, as the graph assets name them.
class StateBehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateBehaviour>()>;

    void add(const std::string& className, Factory factory);
    template <class T>
    void add(const std::string& className) {
        add(className, [] { return std::make_unique<T>(); });
    }
    bool contains(const std::string& className) const;
    std::unique_ptr<StateBehaviour> make(const std::string& className) const;
    std::vector<std::string> classNames() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace Vellum::Platform
