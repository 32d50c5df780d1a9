/*
 * Turns a pointer's x position into a stored number, and that number into the anchors of two
 * rectangles. Presses and drags go through setFromPointer to setValue, which notifies; LateUpdate
 * reads the value back as a fraction each frame, so silent changes show too.
 */
#include "Platform/UI/Slider.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

float Slider::clampValue(float v) const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const { return clampValue(value_); }

void Slider::setValue(float v) {
    // Both sides are clamped values, so dragging on past an end of the bar does not call the
    // listeners again.
    float before = value();
    value_ = clampValue(v);
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = clampValue(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setFromPointer(Vec2 position) {
    if (!IsInteractable()) return;
    RectF r = uiFrame(sceneObject()).rect;
    if (r.w <= 0) return;
    // With a range of 0 to 10 and a rectangle at x 100, 200 wide, a pointer at 150 gives 0.25 and
    // so 2.5, stored as 3 when wholeNumbers is set.
    setValue(minValue + clamp01((position.x - r.x) / r.w) * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& eventData) { setFromPointer(eventData.position); }
void Slider::OnDrag(PointerEventData& eventData) { setFromPointer(eventData.position); }

void Slider::LateUpdate() {
    float t = normalizedValue();
    if (auto* fill = fillRect.get()) {
        fill->anchorMin = {0, fill->anchorMin.y};
        fill->anchorMax = {t, fill->anchorMax.y};
    }
    if (auto* handle = handleRect.get()) {
        handle->anchorMin = {t, handle->anchorMin.y};
        handle->anchorMax = {t, handle->anchorMax.y};
    }
}

void Slider::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onValueChanged.remap(map);
    if (auto* f = fillRect.get()) fillRect = map.mapAs(f);
    if (auto* h = handleRect.get()) handleRect = map.mapAs(h);
}

}  // namespace Vellum::Platform
