/*
 * Polls the game flow every frame until it exists and stands in "SignIn", then finishes that state
 * once and stays idle.
 */
#include "Scenes/PlaceholderSignIn.hpp"

#include "Framework/Global.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"

namespace Vellum::Scenes {

void PlaceholderSignIn::Update() {
    if (finished_ || !Global::IsInitialized()) return;
    auto* graph = Global::Instance().gameFlow.graph.get();
    if (!graph || graph->CurrentStateName() != "SignIn") return;
    // Set before Finish, so no later call can finish another state.
    finished_ = true;
    Platform::Log::info("Signed in as a guest (no sign-in screen yet).");
    Global::Instance().gameFlow.Finish();
}

}  // namespace Vellum::Scenes
