#pragma once

#include "Platform/Engine.hpp"

#include <memory>

namespace Vellum::Platform {

// Engine systems made on first use (the physics world, the sound output) may be
// asked for in the middle of a frame, even while the engine walks its systems
// (a click handler enabling a collider). Such a system exists at once, so it can
// be used and found, and joins the frame loop at the next frame start.
template <class T>
struct PendingSystem {
    std::unique_ptr<T> system;
};

template <class T>
T* findLateSystem(const Engine& engine) {
    if (auto* s = engine.system<T>()) return s;
    if (auto* pending = engine.facility<PendingSystem<T>>(); pending && pending->system) return pending->system.get();
    return nullptr;
}

template <class T, class Make>
T& lateSystem(Engine& engine, Make make) {
    if (auto* s = findLateSystem<T>(engine)) return *s;
    auto& pending = engine.provide(std::make_shared<PendingSystem<T>>());
    pending.system = make();
    T& made = *pending.system;
    Engine* owner = &engine;
    engine.mainThread().post([owner] {
        auto* p = owner->facility<PendingSystem<T>>();
        if (p && p->system) owner->addSystem(std::move(p->system));
    });
    return made;
}

}  // namespace Vellum::Platform
