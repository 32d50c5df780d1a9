#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// Adds `screen` (the main flow's current state) and `clipboard` (the text last copied)
// to the runner's dump.
void registerSessionDump(Platform::Engine& engine);

}  // namespace Vellum::Scenes
