#pragma once

#include <cstddef>
#include <string>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// What the running game holds right now: the figures a long session must keep flat
// (the runner's `dump` writes them as "engine", the soak benchmark follows them).
struct EngineFigures {
    std::size_t objects = 0;       // scene objects alive, active or not
    std::size_t components = 0;    // their components
    std::size_t listeners = 0;     // listeners on the event bus
    std::size_t routines = 0;      // routines running
    std::size_t textures = 0;      // textures in memory, whoever holds them
    std::size_t textureBytes = 0;  // the bytes of their pixels
};

EngineFigures engineFigures(Platform::Engine& engine);
// As a JSON object with the names above.
std::string engineFiguresJson(const EngineFigures& figures);

}  // namespace Vellum
