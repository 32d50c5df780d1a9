#include "Platform/UI/UiSetup.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Render/RenderSystem.hpp"
#include "Platform/UI/EventSystem.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Selection.hpp"
#include "Platform/UI/TextReport.hpp"
#include "Platform/UI/UiTree.hpp"

namespace Vellum::Platform {

namespace {
// The event system's selected element, as the game asks for it.
class EventSystemSelection final : public Selection {
public:
    explicit EventSystemSelection(const EventSystem& events) : events_(events) {}
    SceneObject* currentSelected() const override { return events_.currentSelectedGameObject(); }

private:
    // Held by reference, so the event system must outlive this object.
    const EventSystem& events_;
};
}  // namespace

void installUi(Engine& engine) {
    if (!engine.system<EventSystem>()) engine.addSystem(std::make_unique<EventSystem>(engine));
    engine.provide<Selection>(std::make_shared<EventSystemSelection>(*engine.system<EventSystem>()));
    // The runner's `dump` lists every visible text and whether it fits its box.
    stateDump(engine).add("texts", [&engine] { return visibleTextsJson(engine); });
    if (auto* render = engine.system<RenderSystem>()) {
        render->addScreenPass([&engine](DrawList& list, float pixelScale) {
            syncUiWorldPositions(engine);
            drawCanvases(engine, list, pixelScale);
        });
    }
}

}  // namespace Vellum::Platform
