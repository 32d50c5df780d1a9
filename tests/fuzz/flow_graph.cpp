// Flow graphs (assets/FlowGraphs/*.json): states, transitions and the game's own behaviours
// with their fields.
#include "FuzzSupport.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Scenes/GameScenes.hpp"

namespace {

const Vellum::Platform::StateBehaviourRegistry& gameBehaviours() {
    // Filled on the first input and reused by the later ones, so registration is not repeated in
    // each run.
    static const Vellum::Platform::StateBehaviourRegistry registry = [] {
        Vellum::Platform::StateBehaviourRegistry made;
        Vellum::Scenes::registerStateBehaviours(made);
        return made;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A new graph for each input keeps states from an earlier one out, so a failure can be
    // reproduced from its input alone.
    Vellum::Platform::FlowGraph graph;
    graph.LoadFromText(Vellum::Fuzz::text(data, size), "fuzz input", gameBehaviours());
    return 0;
}
