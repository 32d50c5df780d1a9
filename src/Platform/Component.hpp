#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <string>
#include <type_traits>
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

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnCloned(const CloneMap& map) {}

private:
    friend class Engine;
    friend class SceneObject;

    SceneObject* owner_ = nullptr;
    LifeToken life_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyRequested_ = false;
    bool dead_ = false;
};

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
