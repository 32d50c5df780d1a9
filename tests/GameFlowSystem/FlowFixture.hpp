/*
 * Builds by hand what flow tests need: a Global with a flow graph loaded from JSON, and loading
 * overlays listed with its loading manager. makeGlobal has to be called first, because graph() and
 * addOverlay reach everything through Global::Instance().
 */
#pragma once

#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Scenes/GameScenes.hpp"
#include "Support/EngineFixture.hpp"

#include <string>

namespace Vellum::Testing {

// A Global with a flow graph built from `graphJson` and the game's behaviours.
class FlowFixture : public EngineFixture {
protected:
    Global& makeGlobal(const std::string& graphJson) {
        auto& root = engine->createObject("Global");
        auto& global = root.addComponent<Global>();
        auto& graph = root.addComponent<Platform::FlowGraph>();
        Platform::StateBehaviourRegistry registry;
        // The registry must be filled before the graph is loaded, since it is handed to
        // LoadFromText.
        Scenes::registerStateBehaviours(registry);
        // EXPECT and not ASSERT: an ASSERT returns without a value, which a function returning a
        // reference cannot do. A failed load is reported and the setup goes on.
        EXPECT_TRUE(graph.LoadFromText(graphJson, "test graph", registry));
        global.gameFlow.graph = &graph;
        return Global::Instance();
    }

    Platform::FlowGraph& graph() { return *Global::Instance().gameFlow.graph.get(); }

    template <class Overlay>
    Overlay& addOverlay(const std::string& name) {
        auto& root = engine->createObject(name, &Global::Instance().sceneObject());
        auto& overlay = root.addComponent<Overlay>();
        auto& bar = engine->createObject("Bar", &root).addComponent<Platform::Image>();
        overlay.imgProgress = &bar;
        overlay.txtProgress = &engine->createObject("Percent", &root).addComponent<Platform::Text>();
        overlay.loadingText = &engine->createObject("Caption", &root).addComponent<Platform::Text>();
        // Switched off only after its parts are wired, so the overlay starts hidden.
        root.SetActive(false);
        Global::Instance().loadingManager.ui.emplace_back(&overlay);
        return overlay;
    }
};

}  // namespace Vellum::Testing
