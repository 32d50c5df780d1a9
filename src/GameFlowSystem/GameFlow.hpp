#pragma once

#include "Platform/ObjectRef.hpp"

#include <optional>
#include <string>

namespace Vellum::Platform {
class FlowGraph;
}

namespace Vellum::GameFlowSystem {

// Drives one flow graph: fires its "Finish" trigger and sets its branch booleans,
// remembering the current and the previous branch so a screen can go back.
class GameFlow {
public:
    static constexpr const char* TriggerKeyFinish = "Finish";
    static constexpr const char* TriggerKeyCollections = "Collections";
    static constexpr const char* TriggerKeyAdventure = "Adventure";
    static constexpr const char* TriggerKeyCatMarket = "CatMarket";
    static constexpr const char* TriggerKeyGemStore = "GemStore";
    static constexpr const char* TriggerKeyGacha = "Gacha";
    static constexpr const char* TriggerKeyArena = "Arena";

    Platform::Ref<Platform::FlowGraph> graph;
    // None until the first BranchTo; BranchBack leaves LastBranch empty, not none.
    std::optional<std::string> CurrentBranch;
    std::optional<std::string> LastBranch;

    void Finish();
    void BranchTo(const std::string& key, bool value);
    void BranchBack();
};

}  // namespace Vellum::GameFlowSystem
