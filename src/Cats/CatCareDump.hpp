#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum {

// Adds the selected cat's care to the runner's `dump`: `packedGifts` (the ids in the
// gift box), `catLevel`, `catExperience`, `friendshipLevel` and `friendshipPoints`.
void registerCatCareDump(Platform::Engine& engine);

}  // namespace Vellum
