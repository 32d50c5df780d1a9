/*
 * Registers named entries in the engine's state dump, each a callback that reads live state when
 * it is called and returns JSON text. The bare text null stands for a value that is not there,
 * such as no main flow, no signed-in player or no service hub. The drops differ: with none on
 * screen they give an empty array.
 */
#include "Scenes/SessionDump.hpp"

#include "Cats/CatDisplay.hpp"
#include "Cats/CatDisplayAnimation.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Framework/Global.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Services/Authentication.hpp"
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
        // Going through json adds the quotes and escapes: a state named Home gives "Home" in
        // quotes, which can't be mistaken for the bare null above.
        return nlohmann::json(graph->CurrentStateName()).dump();
    });
    dump.add("catAnimation", [] {
        if (!CatDisplay::IsInitialized()) return std::string("null");
        auto* animation = CatDisplay::Instance().animationManager.get();
        return animation ? nlohmann::json(animation->currentAnimation()).dump() : std::string("null");
    });
    // The callbacks below keep this raw pointer, so the engine must outlive every call to them.
    Platform::Engine* owner = &engine;
    dump.add("loot", [owner] {
        nlohmann::json drops = nlohmann::json::array();
        for (auto* object : owner->findObjectsWithTag("LittleThing")) {
            auto* drop = object->getComponent<LittleThingDrop>();
            if (!drop || !object->activeInHierarchy()) continue;
            const auto p = object->transform().position();
            drops.push_back({{"frozen", drop->frozen()}, {"flying", drop->flying()}, {"x", p.x}, {"y", p.y}});
        }
        return drops.dump();
    });
    dump.add("playerId", [owner] {
        auto* hub = owner->facility<Platform::ServiceHub>();
        return hub && hub->auth().isSignedIn() ? nlohmann::json(hub->auth().playerId()).dump() : std::string("null");
    });
    dump.add("pendingCalls", [owner] {
        auto* hub = owner->facility<Platform::ServiceHub>();
        // A number's digits are already valid JSON, so this one needs no quoting.
        return hub ? std::to_string(hub->pendingCalls()) : std::string("null");
    });
    dump.add("clipboard", [owner] {
        auto* hub = owner->facility<Platform::ServiceHub>();
        // Empty clipboard text gives a pair of quotes; null means there is no hub.
        return hub ? nlohmann::json(hub->clipboard().text()).dump() : std::string("null");
    });
}

}  // namespace Vellum::Scenes
