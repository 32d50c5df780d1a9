/*
 * Forwards button calls to the game flow held by Global, logging each one first.
 */
#include "GameFlowSystem/BottomNavigator.hpp"

#include "Framework/Global.hpp"
#include "Platform/Log.hpp"

namespace Vellum::GameFlowSystem {

void BottomNavigator::SceneBranchTo(const std::string& _sceneName) {
    Platform::Log::info("Branch to " + _sceneName + ".");
    // The scene name doubles as the key of the graph's boolean, which is set to true here and back
    // to false by BranchBack. An empty name is logged but BranchTo ignores it.
    Global::Instance().gameFlow.BranchTo(_sceneName, true);
}

void BottomNavigator::SceneBrachBack() {
    Platform::Log::info("Branch back.");
    Global::Instance().gameFlow.BranchBack();
}

void BottomNavigator::SceneFinish() {
    Platform::Log::info("Scene finished, back to GamePlay Scene");
    Global::Instance().gameFlow.Finish();
}

}  // namespace Vellum::GameFlowSystem
