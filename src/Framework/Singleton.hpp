#pragma once

#include "Platform/Engine.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/TypeName.hpp"

#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Vellum {

namespace detail {

void logSingletonReentry(const std::string& typeName);

// The search and bookkeeping shared by Singleton<T> and SceneSingleton<T>.
template <class T>
struct SingletonRegistry {
    // Everything runs on the main thread; the lock only keeps Instance() serialised, and it
    // is recursive so that T's own hooks reaching Instance() while T is made cannot hang.
    static inline std::recursive_mutex _lock;
    static inline Platform::Ref<T> _instance;
    static inline bool initializing = false;  // Initialize is on the stack

    static bool alive() { return static_cast<bool>(_instance); }

    static void registerInstance(T& chosen, bool persistent) {
        _instance.reset(&chosen);
        chosen.OnInitialized();
        if (persistent) Platform::Engine::current().keepAcrossLoads(chosen.sceneObject());
    }

    // Registers the first active T in the loaded scenes (destroying the other Ts),
    // or a new one on an object named `bareName`. Returns true if it registered one.
    static bool initialize(const char* bareName, bool persistent) {
        if (alive() || initializing) return false;
        initializing = true;
        struct Done {
            ~Done() { initializing = false; }
        } done;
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
        if (chosen) {
            registerInstance(*chosen, persistent);
            return true;
        }
        auto& object = engine.createObject(bareName);
        T& made = object.template addComponent<T>();
        // The base creation hook registers the new instance itself (so that its own hooks
        // find it); one that replaces the hook leaves it to us. Either way once.
        if (!alive()) registerInstance(made, persistent);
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
        if (Registry::initializing && !Registry::alive()) {
            // Asked for by T's own hooks while it is being made: the one being made is the answer.
            logSingletonReentry(Platform::typeName<T>());
            for (T* candidate : Platform::Engine::current().template findObjectsOfType<T>(false)) {
                if (!candidate->isDestroyed()) {
                    Registry::registerInstance(*candidate, Persistent);
                    break;
                }
            }
            if (!Registry::alive()) throw std::logic_error("Singleton: no instance to return while it is being made");
        }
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
        if (registered) return;
        if (Registry::initializing) {
            // Made as the bare instance: it is the one.
            Registry::registerInstance(*static_cast<T*>(this), Persistent);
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
