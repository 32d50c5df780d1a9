#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Adds to the runner's dump: `screen` (the main flow's current state), `clipboard` (the
// text last copied), `catAnimation` (the home cat's animation on track 0) and `loot`
// (the drops on screen: `frozen`, `flying`, `x`, `y`).
void registerSessionDump(Platform::Engine& engine);

}  // namespace Vellum::Scenes
