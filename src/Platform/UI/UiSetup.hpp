#pragma once

namespace Vellum::Platform {

class Engine;

// Adds the UI's event system (after the input system) and its drawing pass on
// the render system, when those are present. Call it once per engine.
void installUi(Engine& engine);

}  // namespace Vellum::Platform
