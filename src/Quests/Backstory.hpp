#pragma once

#include "GameFlowSystem/GameFlowState.hpp"

#include <string>

namespace Vellum::Platform {
class BehaviourFields;
}

namespace Vellum::GameFlowSystem {

// The back story's last state: posts "Story Done".
class StoryNotify : public GameFlowState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
};

// One page of the back story: shows the child of the graph's object named `page` (and hides
// its siblings), then fires "Next" after `seconds`, or sooner when the player taps.
class BackstoryPage : public GameFlowState {
public:
    std::string page;
    double seconds = 4;

    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;
    void OnUpdate(Platform::FlowGraph& graph) override;

private:
    double shownFor_ = 0;
    bool wasTouched_ = true;
};

}  // namespace Vellum::GameFlowSystem
