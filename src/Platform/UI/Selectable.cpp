#include "Platform/UI/Selectable.hpp"

#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/CanvasGroup.hpp"

namespace Vellum::Platform {

GroupState groupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (auto* group : o->getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            if (group->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return state;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(sceneObject()).interactable;
}

Graphic* Selectable::graphic() const {
    if (auto* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::OnCloned(const CloneMap& map) {
    if (auto* g = targetGraphic.get()) {
        if (auto* copy = map.mapAs(g)) targetGraphic = copy;
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onClick.remap(map);
}

std::vector<Button*> buttonsBelow(const SceneObject& root) { return root.getComponentsInChildren<Button>(true); }

}  // namespace Vellum::Platform
