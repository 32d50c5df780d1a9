#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UIEvent.hpp"

namespace Vellum::Platform {

// A bar with a value between `minValue` and `maxValue`, shown by stretching
// `fillRect` from the left and placing `handleRect`; the pointer sets it while interactable.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    // The value, held within the range (also when the range changed after it was set).
    float value() const;
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 position);
    float value_ = 0;
};

}  // namespace Vellum::Platform
