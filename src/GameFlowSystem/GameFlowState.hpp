#pragma once

#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Routine.hpp"

namespace Vellum {
class Global;
}

namespace Vellum::GameFlowSystem {

class LoadingManager;

// The base of the game's flow-graph state behaviours: the graph's enter, update
// and leave hooks become OnEnter, OnUpdate and OnExit.
class GameFlowState : public Platform::StateBehaviour {
public:
    void OnStateEnter(Platform::FlowGraph& graph) override { OnEnter(graph); }
    void OnStateUpdate(Platform::FlowGraph& graph) override { OnUpdate(graph); }
    void OnStateExit(Platform::FlowGraph& graph) override { OnExit(graph); }

    virtual void OnEnter(Platform::FlowGraph& graph) {}
    virtual void OnUpdate(Platform::FlowGraph& graph) {}
    virtual void OnExit(Platform::FlowGraph& graph) {}

    ::Vellum::Global& Global() const;
    GameFlowSystem::LoadingManager& LoadingManager() const;
};

// A step run around a scene load by the scene-loading state, before and after it.
class SubState : public Platform::StateBehaviour {
public:
    virtual Platform::Routine OnPreProcess();
    virtual Platform::Routine OnPostProcess();
    ::Vellum::Global& Global() const;
};

}  // namespace Vellum::GameFlowSystem
