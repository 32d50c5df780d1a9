#include "Platform/UI/UiSetup.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/UI/UiTree.hpp"

namespace Vellum::Platform {

void installUi(Engine& engine) {
    if (!engine.system<EventSystem>()) engine.addSystem(std::make_unique<EventSystem>(engine));
    if (auto* render = engine.system<RenderSystem>()) {
        render->addScreenPass([&engine](DrawList& list, float pixelScale) {
            syncUiWorldPositions(engine);
            drawCanvases(engine, list, pixelScale);
        });
    }
}

}  // namespace Vellum::Platform
