#pragma once

#include "Platform/Engine.hpp"
#include "Platform/ObjectRef.hpp"

#include <mutex>
#include <string>

namespace Vellum {

namespace detail {

// The search and bookkeeping shared by Singleton<T> and SceneSingleton<T>.
template <class T>
struct SingletonRegistry {
    static inline std::mutex _lock;
    static inline Platform::Ref<T> _instance;

    static bool alive() { return static_cast<bool>(_instance); }

    // Registers the first active T in the loaded scenes (destroying the other Ts),
    // or a new one on an object named `bareName`. Returns true if it registered one.
    static bool initialize(const char* bareName, bool persistent) {
        if (alive()) return false;
        auto& engine = Platform::Engine::current();
        auto found = engine.findObjectsOfType<T>(false);
        T* chosen = nullptr;
        for (T* candidate : found) {
            if (candidate->isDestroyed()) continue;
            if (!chosen) {
                chosen = candidate;
            } else {
                engine.destroy(*candidate);
            }
        }
        if (!chosen) {
            auto& object = engine.createObject(bareName);
            chosen = &object.template addComponent<T>();
        }
        _instance.reset(chosen);
        chosen->OnInitialized();
        if (persistent) engine.keepAcrossLoads(chosen->sceneObject());
        return true;
    }
};

// The accessor and creation hook shared by Singleton<T> (kept across scene loads)
// and SceneSingleton<T> (lives as long as its scene).
template <class T, bool Persistent>
class SingletonComponent : public Platform::Component {
public:
    static T& Instance() {
        std::lock_guard guard(Registry::_lock);
        Initialize();
        return *Registry::_instance.get();
    }
    static bool IsInitialized() { return Registry::alive(); }
    static void Initialize() { Registry::initialize(Persistent ? "[Singleton]T" : "[SceneSingleton]T", Persistent); }

    virtual void OnInitialized() {}

protected:
    // A duplicate (from a newly loaded scene) destroys itself; otherwise this one may register.
    void Awake() override {
        T* registered = Registry::_instance.get();
        if (registered && registered != static_cast<T*>(this)) {
            engine().destroy(*this);
            return;
        }
        Initialize();
    }

private:
    using Registry = detail::SingletonRegistry<T>;
};

}  // namespace detail

// A component that exists once for the whole process. `Instance()` finds it in the
// loaded scenes (or makes a bare one), registers it and keeps it across scene loads.
// A duplicate that arrives with a later scene destroys itself when it is created.
// Classes that replace Awake without calling Singleton::Awake register on first access.
template <class T>
class Singleton : public detail::SingletonComponent<T, true> {};

// The same pattern for an instance that lives only as long as its scene.
template <class T>
class SceneSingleton : public detail::SingletonComponent<T, false> {};

}  // namespace Vellum
