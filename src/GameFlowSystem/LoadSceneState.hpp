#pragma once

#include "GameFlowSystem/GameFlowState.hpp"

#include <memory>
#include <string>
#include <vector>

namespace Vellum::GameFlowSystem {

// Replaces the current scene with `sceneName`, behind the overlay `loadingUI` when
// that names one, then loads `additiveSceneNames` side by side. Fires nothing:
// the loaded screen moves the flow on.
class LoadSceneState : public GameFlowState {
public:
    std::string loadingUI;
    std::string sceneName;
    float delayLoadingOver = 0.5f;
    std::vector<std::string> additiveSceneNames;
    std::vector<std::unique_ptr<SubState>> subStates;

    // Fields: "loadingUI", "sceneName", "delayLoadingOver", "additiveSceneNames",
    // "subStates" (objects with a "class" made from the graph's behaviour registry).
    void Configure(const Platform::BehaviourFields& fields) override;
    void OnEnter(Platform::FlowGraph& graph) override;

    Platform::Routine Load();
    Platform::Routine LoadWithLoadingUI(std::string loadingUI);
    Platform::Routine LoadAdditiveScenes();

private:
    Platform::Routine reportLoadFailure();
};

}  // namespace Vellum::GameFlowSystem
