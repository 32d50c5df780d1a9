/*
 * Decides whether a control can be used and which tint it shows, and makes buttons respond to
 * clicks. Pressed state, tint and button clicks all rest on IsInteractable, which combines the
 * control's own flag, its enabled state and the canvas groups above it. A button plays its sound,
 * loaded on the first click that needs it, before it runs its click handlers.
 */
#include "Platform/UI/Selectable.hpp"

#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/EventSystem.hpp"

namespace Vellum::Platform {

GroupState groupStateOf(const SceneObject& object) {
    GroupState state;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (auto* group : o->getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            // Opacities multiply, so 0.5 inside 0.5 gives 0.25, while one group that switches a
            // flag off does so for everything below it.
            state.alpha *= group->alpha;
            state.interactable = state.interactable && group->interactable;
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
            if (group->ignoreParentGroups) stop = true;
        }
        // Checked after the inner loop, so the other groups on the same object still count.
        if (stop) break;
    }
    return state;
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && groupStateOf(sceneObject()).interactable;
}

bool Selectable::IsPressed() const {
    auto* events = EventSystem::current();
    return events && events->heldObject() == &sceneObject() && IsInteractable();
}

Color Selectable::stateTint() const {
    if (!IsInteractable()) return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

Graphic* Selectable::graphic() const {
    if (auto* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::OnCloned(const CloneMap& map) {
    if (auto* g = targetGraphic.get()) {
        // A target with no counterpart in the map keeps pointing at the original graphic.
        if (auto* copy = map.mapAs(g)) targetGraphic = copy;
    }
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    playClickSound();
    onClick.Invoke();
}

void Button::playClickSound() {
    if (clickSound.empty()) return;
    auto& device = AudioDevice::of(engine());
    // A missing sound is reported once per button, not on every tap.
    if (!clickClip_ && !clickSoundMissing_) {
        clickClip_ = device.clip(clickSound);
        clickSoundMissing_ = clickClip_ == nullptr;
    }
    if (!clickClip_) return;
    // The owner id is taken with the first sound played; 0 means none was, and OnDestroy relies on
    // that to know there is nothing to stop.
    if (soundOwner_ == 0) soundOwner_ = device.newOwnerId();
    device.play(*clickClip_, soundOwner_, kClickSoundGroup, 1, false, true);
}

void Button::OnDestroy() {
    if (soundOwner_ == 0) return;
    // Uses find and accepts null, so a button can be destroyed when there is no audio device.
    if (auto* device = AudioDevice::find(engine())) device->stopOwner(soundOwner_);
}

void Button::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onClick.remap(map);
}

std::vector<Button*> buttonsBelow(const SceneObject& root) { return root.getComponentsInChildren<Button>(true); }

}  // namespace Vellum::Platform
