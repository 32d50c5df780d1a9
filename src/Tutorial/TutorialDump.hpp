#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// Adds the runner's `dump` parts "tutorial" (the lesson state, the saved phase, whether the
// tutorial runs, the speech bubble's text) and "language".
void registerTutorialDump(Platform::Engine& engine);

}  // namespace Vellum
