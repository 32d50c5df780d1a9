#pragma once

#include "GameFlowSystem/GameFlowState.hpp"

// Passes straight on: the sign-in already settled the player's account.
class ParseAccountInfo : public Vellum::GameFlowSystem::GameFlowState {
public:
    void OnEnter(Vellum::Platform::FlowGraph& graph) override;
};
