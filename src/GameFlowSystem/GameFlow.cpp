/*
 * Turns finish, branch and back requests into trigger and boolean changes on the flow graph, and
 * keeps a history one step deep.
 */
#include "GameFlowSystem/GameFlow.hpp"

#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"

namespace Vellum::GameFlowSystem {

void GameFlow::Finish() {
    if (auto* g = graph.get()) {
        g->SetTrigger(TriggerKeyFinish);
    } else {
        Platform::Log::error("GameFlow has no flow graph to finish");
    }
}

void GameFlow::BranchTo(const std::string& key, bool value) {
    if (key.empty()) return;
    if (auto* g = graph.get()) {
        g->SetBool(key, value);
    } else {
        Platform::Log::error("GameFlow has no flow graph to branch to " + key);
    }
    // The history moves on even without a graph. The previous branch's boolean is left as it was.
    LastBranch = CurrentBranch;
    CurrentBranch = key;
}

void GameFlow::BranchBack() {
    if (!CurrentBranch || CurrentBranch->empty()) return;
    if (auto* g = graph.get()) g->SetBool(*CurrentBranch, false);
    CurrentBranch = LastBranch;
    // After branches A and B, going back clears B and makes A current; a second call clears A, and
    // a third does nothing.
    LastBranch = std::string();
}

}  // namespace Vellum::GameFlowSystem
