#pragma once

namespace Vellum::Platform {
class Engine;
class StateBehaviourRegistry;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// The asset of the main flow graph.
inline constexpr const char* kMainFlowGraph = "Assets/FlowGraphs/MainFlow.json";

// Registers every scene of the game by name ("Startup", "GamePlay", ...).
void registerGameScenes(Platform::Engine& engine);
// Registers every flow-graph state behaviour by the class name the graph assets use.
void registerStateBehaviours(Platform::StateBehaviourRegistry& registry);
// Both, and the behaviour registry as an engine facility.
void installGame(Platform::Engine& engine);

}  // namespace Vellum::Scenes
