#pragma once

#include "GameFlowSystem/GameFlowState.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::GameFlowSystem {

// A flow state that slides a panel in ("show": true) or out ("show": false) over
// "seconds", from or to "awayY" units above its place; a panel slid out is
// deactivated. "panel" names the panel, a child of the graph's object (the graph's
// object itself when empty). The panel's place is the one it had when first seen.
class SlidingPanelState : public GameFlowState {
public:
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;
    void OnUpdate(Platform::FlowGraph& graph) override;

    bool show = true;
    float seconds = 0.25f;
    float awayY = 400;
    std::string panel;

private:
    void place(Platform::FlowGraph& graph, float progress);
    float elapsed_ = 0;
    bool done_ = false;
};

}  // namespace Vellum::GameFlowSystem
