/*
 * Finds the engine's dump registry, and on first request creates and stores one.
 */
#include "Platform/StateDump.hpp"

#include "Platform/Engine.hpp"

namespace Vellum::Platform {

StateDump& stateDump(Engine& engine) {
    if (auto* dump = engine.facility<StateDump>()) return *dump;
    return engine.provide(std::make_shared<StateDump>());
}

}  // namespace Vellum::Platform
