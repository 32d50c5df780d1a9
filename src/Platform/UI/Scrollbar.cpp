/*
 * Keeps a value from 0 to 1, set by code or by the pointer's height along the bar, and moves the
 * handle's vertical anchors to it in each LateUpdate, so the handle follows however the value was
 * set.
 */
#include "Platform/UI/Scrollbar.hpp"

namespace Vellum::Platform {

void Scrollbar::setValue(float v) {
    v = clamp01(v);
    // Compared after clamping, so dragging on beyond an end raises no further events.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(value_);
}

void Scrollbar::setFromPointer(Vec2 position) {
    if (!IsInteractable()) return;
    RectF r = uiFrame(sceneObject()).rect;
    if (r.h <= 0) return;
    // For a bar from 100 to 300, a pointer at 150 gives 0.25.
    setValue((position.y - r.y) / r.h);
}

void Scrollbar::OnPointerDown(PointerEventData& eventData) { setFromPointer(eventData.position); }
void Scrollbar::OnDrag(PointerEventData& eventData) { setFromPointer(eventData.position); }

void Scrollbar::LateUpdate() {
    if (auto* handle = handleRect.get()) {
        handle->anchorMin = {handle->anchorMin.x, value_};
        handle->anchorMax = {handle->anchorMax.x, value_};
    }
}

void Scrollbar::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onValueChanged.remap(map);
    if (auto* h = handleRect.get()) handleRect = map.mapAs(h);
}

}  // namespace Vellum::Platform
