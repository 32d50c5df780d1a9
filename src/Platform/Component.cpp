/*
 * Links a component to the engine that runs it. Enabling, routines and shared settings go through
 * the owning object to the Engine, which decides the hooks that follow. The clone map look-ups at
 * the end search pairs that the engine records while it copies a hierarchy.
 */
#include "Platform/Component.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/TypeName.hpp"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Vellum::Platform {

// Members left out of the list take their defaults, so a copy has no owner until
// Engine::copyHierarchy sets one.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Component::~Component() = default;

std::uint32_t Component::slotOfType(const std::type_info& type) {
    // Asked once per component; the same class always gets the same slot, from 1 up.
    static std::mutex lock;
    static std::unordered_map<std::type_index, std::uint32_t> slots;
    std::lock_guard guard(lock);
    // The size is read before the insert, so the first class gets 1 and the second 2; 0 stays free
    // to mean "not asked yet".
    auto [it, fresh] = slots.try_emplace(std::type_index(type), static_cast<std::uint32_t>(slots.size() + 1));
    return it->second;
}

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->engine(); }

const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && !isDestroyed() && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || dead_) return;
    Engine& e = owner_->engine();
    e.hooksChanged();
    // During a scene build only the flag is kept; endSceneBuild() reads it when it wakes the
    // objects.
    if (e.building()) return;
    if (enabled) {
        if (owner_->activeInHierarchy()) e.awakeAndEnable(*this);
    } else {
        e.disable(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || isDestroyed() || !owner_->activeInHierarchy()) {
        Log::error("Routine couldn't be started because the scene object '" + (owner_ ? owner_->name() : "?") +
                   "' is inactive or destroyed");
        return RoutineHandle{};
    }
    return owner_->engine().routines().start(std::move(routine), this, life_.watch(),
                                             typeName(*this) + " on '" + owner_->name() + "'");
}

void Component::StopRoutine(const RoutineHandle& handle) { handle.stop(); }

void Component::StopAllRoutines() {
    if (owner_) owner_->engine().routines().stopAllOf(this);
}

SceneObject* CloneMap::map(SceneObject* original) const {
    for (const auto& [from, to] : objects_) {
        if (from == original) return to;
    }
    // Something outside the copied hierarchy maps to itself, so a copy keeps its references to
    // shared objects.
    return original;
}

Component* CloneMap::map(Component* original) const {
    for (const auto& [from, to] : components_) {
        if (from == original) return to;
    }
    return original;
}

}  // namespace Vellum::Platform
