/*
 * Keeps the branch booleans of a flow graph in step with the screen the graph rests in. Entering a
 * screen clears the other branches and records one as the way back; when the screen's own boolean
 * later drops, its update sets the recorded branch again or fires "Finish".
 */
#include "GameFlowSystem/MainFlowStates.hpp"

#include "Framework/Global.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"

namespace Vellum::GameFlowSystem {

using Platform::FlowGraph;

namespace {

// Null unless `graph` is the very graph the global flow drives, so these states can run in another
// graph without touching the driver's branch memory.
GameFlow* mainFlowOf(FlowGraph& graph) {
    if (!Global::IsInitialized()) return nullptr;
    GameFlow& flow = Global::Instance().gameFlow;
    return flow.graph.get() == &graph ? &flow : nullptr;
}

}  // namespace

void HomeStep::OnEnter(FlowGraph& graph) {
    for (const char* branch : kMainBranches) {
        if (graph.HasParameter(branch)) graph.SetBool(branch, false);
    }
    if (GameFlow* flow = mainFlowOf(graph)) {
        flow->CurrentBranch.reset();
        flow->LastBranch.reset();
    }
}

void HomeStep::OnUpdate(FlowGraph& graph) {
    if (!graph.IsTriggerSet(GameFlow::TriggerKeyFinish)) return;
    graph.ResetTrigger(GameFlow::TriggerKeyFinish);
    Platform::Log::info("Already on the home screen; \"Finish\" is dropped.");
}

void ScreenBranch::Configure(const Platform::BehaviourFields& fields) { branch = fields.getString("branch"); }

void ScreenBranch::OnEnter(FlowGraph& graph) {
    cameFrom_.reset();
    leaving_ = false;
    for (const char* other : kMainBranches) {
        if (other == branch || !graph.GetBool(other)) continue;
        // Only the screen this one was opened from stays remembered; it is cleared so
        // the graph does not go straight back to it.
        if (!cameFrom_) cameFrom_ = other;
        graph.SetBool(other, false);
    }
    // The driver's last branch wins over the boolean found above: with "Gacha" still set but
    // LastBranch at "Arena", the way back is "Arena".
    if (GameFlow* flow = mainFlowOf(graph); flow && flow->LastBranch && !flow->LastBranch->empty() &&
                                            *flow->LastBranch != branch) {
        cameFrom_ = *flow->LastBranch;
    }
}

void ScreenBranch::OnUpdate(FlowGraph& graph) {
    // An empty `branch` names no boolean, so such a state never sends the graph back. `leaving_`
    // allows one return per visit.
    if (leaving_ || branch.empty() || graph.GetBool(branch)) return;
    // This screen's branch was taken back: return where it was opened from.
    leaving_ = true;
    if (cameFrom_ && graph.HasParameter(*cameFrom_)) {
        graph.SetBool(*cameFrom_, true);
    } else {
        graph.SetTrigger(GameFlow::TriggerKeyFinish);
    }
}

}  // namespace Vellum::GameFlowSystem
