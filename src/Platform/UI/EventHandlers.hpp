#pragma once

#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum::Platform {

class SceneObject;

// What the event system tells a UI element about the pointer. Positions are
// logical screen pixels (origin bottom left, y up).
struct PointerEventData {
    Vec2 position;
    Vec2 delta;          // the pointer's movement since the last event
    Vec2 pressPosition;  // where the pointer went down
    bool dragging = false;
    Ref<SceneObject> pointerPress;  // the element that took the press
    Ref<SceneObject> pointerDrag;   // the element being dragged
    Ref<SceneObject> pointerCurrentRaycast;  // the topmost element under the pointer
};

// Components take part in pointer events by implementing these.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
// Selection changes (input fields start and stop editing).
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace Vellum::Platform
