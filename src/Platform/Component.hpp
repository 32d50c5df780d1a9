#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Vellum::Platform {

class Engine;
class SceneObject;
class Transform;
class CloneMap;

// A behaviour attached to a scene object. The engine calls its hooks:
//   Awake        when it is created (or its object is first activated)
//   OnEnable     each time it becomes active and enabled
//   Start        on its first frame, before its first Update
//   Update       every frame while active and enabled
//   LateUpdate   every frame after the routines ran
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    when it is destroyed
//   OnApplicationPause(paused)  when the app is paused or resumed
//   OnApplicationQuit  once, when the app begins to quit (input has stopped; the frames
//                that follow only finish the service calls already made)
// A copy of a component (copying a template object) carries its fields but none of
// the engine's bookkeeping; OnCloned lets it redirect references into the copy.
class Component {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    // True from the moment the component is marked for destruction.
    bool isDestroyed() const { return destroyRequested_ || dead_; }

    template <class T>
    T* getComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    const LifeToken& lifeToken() const { return life_; }

    // A small number naming this component's class (the same for every component of one
    // class): what the look-ups by type key their answers on.
    std::uint32_t typeSlot() const {
        if (typeSlot_ == 0) typeSlot_ = slotOfType(typeid(*this));
        return typeSlot_;
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // These two mark the component as having no override when they run, and the engine calls
    // it no more each frame; so an override never calls them.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCloned(const CloneMap& map) {}

private:
    friend class Engine;
    friend class SceneObject;

    static std::uint32_t slotOfType(const std::type_info& type);

    SceneObject* owner_ = nullptr;
    mutable std::uint32_t typeSlot_ = 0;  // 0 until first asked (a copy asks again)
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    bool dead_ = false;
    bool noUpdate_ = false;      // its class does not override Update
    bool noLateUpdate_ = false;  // nor LateUpdate
};

// dynamic_cast<T*> of a component, worked out once per class of component and then looked up:
// the look-ups by type (getComponent, findObjectsOfType) run it for every component they pass,
// many times a frame, and a failing dynamic_cast compares the classes' names.
template <class T>
T* componentCast(Component* component) {
    static_assert(std::is_base_of_v<Component, T> || std::is_polymorphic_v<T>);
    if (!component) return nullptr;
    // Per thread, so the cache needs no lock; an entry is the offset from the Component to
    // its T, or kNotT.
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX, kNotT = PTRDIFF_MIN;
    thread_local std::vector<std::ptrdiff_t> offsets;
    const std::uint32_t slot = component->typeSlot();
    if (slot >= offsets.size()) offsets.resize(slot + 16, kUnknown);
    std::ptrdiff_t& offset = offsets[slot];
    if (offset == kUnknown) {
        T* cast = dynamic_cast<T*>(component);
        offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : kNotT;
        return cast;
    }
    if (offset == kNotT) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

// Maps objects and components of a copied template to their copies.
class CloneMap {
public:
    SceneObject* map(SceneObject* original) const;
    Component* map(Component* original) const;
    template <class T>
    T* mapAs(T* original) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(map(static_cast<Component*>(original)));
        } else {
            return map(original);
        }
    }

private:
    friend class Engine;
    std::vector<std::pair<const SceneObject*, SceneObject*>> objects_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace Vellum::Platform

// Component and SceneObject are used together; either header gives both.
#include "Platform/SceneObject.hpp"
