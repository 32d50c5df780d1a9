#include "Scenes/SessionDump.hpp"

#include "Framework/Global.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Services/Clipboard.hpp"
#include "Platform/Services/ServiceHub.hpp"
#include "Platform/StateDump.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Scenes {

void registerSessionDump(Platform::Engine& engine) {
    auto& dump = Platform::stateDump(engine);
    // Read only what exists: asking Global for its instance here would make one.
    dump.add("screen", [] {
        if (!Global::IsInitialized()) return std::string("null");
        auto* graph = Global::Instance().gameFlow.graph.get();
        if (!graph || graph->CurrentStateName().empty()) return std::string("null");
        return nlohmann::json(graph->CurrentStateName()).dump();
    });
    Platform::Engine* owner = &engine;
    dump.add("clipboard", [owner] {
        auto* hub = owner->facility<Platform::ServiceHub>();
        return hub ? nlohmann::json(hub->clipboard().text()).dump() : std::string("null");
    });
}

}  // namespace Vellum::Scenes
