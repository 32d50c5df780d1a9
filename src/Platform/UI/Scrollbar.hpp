#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UIEvent.hpp"

namespace Vellum::Platform {

// A bar whose `value` (0 at the bottom, 1 at the top) is a scroll view's
// position; dragging along it sets the value while interactable. `handleRect`
// shows where it stands.
class Scrollbar : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void SetValueWithoutNotify(float v) { value_ = clamp01(v); }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    void setFromPointer(Vec2 position);
    float value_ = 1;
};

}  // namespace Vellum::Platform
