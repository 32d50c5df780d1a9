#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"

namespace Vellum::Platform {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace Vellum::Platform

namespace Vellum {

// A UI element the finger drags across the screen; while dragged it is see-through and
// lets pointer hits through, so what lies under it can take the drop.
class DragItem : public Platform::Component,
                 public Platform::IBeginDragHandler,
                 public Platform::IDragHandler,
                 public Platform::IEndDragHandler,
                 public Platform::IPointerDownHandler {
public:
    Platform::Ref<Platform::Canvas> canvas;

    void OnBeginDrag(Platform::PointerEventData& eventData) override;
    void OnDrag(Platform::PointerEventData& eventData) override;
    void OnEndDrag(Platform::PointerEventData& eventData) override;
    void OnPointerDown(Platform::PointerEventData&) override {}

protected:
    void Awake() override;

private:
    Platform::Ref<Platform::RectTransform> rectTransform_;
    Platform::Ref<Platform::CanvasGroup> canvasGroup_;
};

}  // namespace Vellum
