#pragma once

#include "GameFlowSystem/GameFlowState.hpp"

#include <optional>
#include <string>

namespace Vellum::GameFlowSystem {

// Marks the main flow's sign-in step: the sign-in manager starts once the flow rests
// in a state that carries this behaviour, whatever the state is called.
class SignInStep : public GameFlowState {};

// The home screen's state. Coming home ends every branch: each branch boolean is
// cleared and the driver forgets its current and last branch, so a branch left set by
// a screen never sends the player off again. A "Finish" fired while home means nothing
// and is dropped, so the next screen does not leave the moment it opens.
class HomeStep : public GameFlowState {
public:
    void OnEnter(Platform::FlowGraph& graph) override;
    void OnUpdate(Platform::FlowGraph& graph) override;
};

// A screen state reached by the branch boolean `branch` (field "branch"). The graph
// moves on from it when another branch is set (to that screen) or on "Finish" (home).
// On entering, the branch it came from is cleared and remembered; going back
// (`BranchBack`, which clears this screen's boolean) returns to that screen, or home
// when the screen was opened from home.
class ScreenBranch : public GameFlowState {
public:
    std::string branch;

    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;
    void OnUpdate(Platform::FlowGraph& graph) override;

    const std::optional<std::string>& cameFrom() const { return cameFrom_; }

private:
    std::optional<std::string> cameFrom_;
    bool leaving_ = false;
};

// The branch booleans of the main flow, in the order the home screen tests them.
inline constexpr const char* kMainBranches[] = {"Collections", "Adventure", "CatMarket", "GemStore", "Gacha", "Arena"};

}  // namespace Vellum::GameFlowSystem
