#pragma once

#include "Platform/EngineSystem.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"

namespace Vellum::Platform {

class Engine;
class InputSystem;
class SceneObject;

// Turns the first touch into UI pointer events at the start of every frame: the
// topmost element under the pointer gets pointer down; releasing on the element
// that took the press clicks it; moving past `dragThreshold` begins a drag of the
// nearest draggable element, which then follows with the pointer's movement;
// releasing drops it on what lies under the pointer. Keeps the selected element.
class EventSystem : public EngineSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    static EventSystem* current();

    void beginFrame() override;

    float dragThreshold = 5;  // logical pixels

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(SceneObject* object);

    // The topmost element under a screen point that takes pointer hits.
    SceneObject* raycast(Vec2 screenPoint) const;
    bool pointerDown() const { return pressed_; }
    bool isDragging() const { return data_.dragging; }
    // The element a held pointer went down on (the one a release would click), null
    // when nothing is held or the pointer is dragging.
    SceneObject* heldObject() const { return pressed_ && !data_.dragging ? data_.pointerPress.get() : nullptr; }

private:
    void processPointer(InputSystem& input);
    void press(Vec2 position);
    void move(Vec2 position);
    void release(Vec2 position, bool cancelled);

    Engine& engine_;
    PointerEventData data_;
    bool pressed_ = false;
    Ref<SceneObject> selected_;
    Ref<SceneObject> downHandler_;
};

// The nearest object from `object` upwards with a component of kind T, and that component.
template <class T>
T* findHandler(SceneObject* object, SceneObject** owner = nullptr);

}  // namespace Vellum::Platform

#include "Platform/SceneObject.hpp"

namespace Vellum::Platform {

template <class T>
T* findHandler(SceneObject* object, SceneObject** owner) {
    for (SceneObject* o = object; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (!c || c->isDestroyed() || !c->enabled()) continue;
            if (auto* h = dynamic_cast<T*>(c.get())) {
                if (owner) *owner = o;
                return h;
            }
        }
    }
    return nullptr;
}

}  // namespace Vellum::Platform
