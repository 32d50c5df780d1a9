#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// The loot's part of the home scene: the drop field ("Cat Loot Manager") on the floor
// with a floor under it, the finger's catcher ("Cat Loot Catcher"), the drop manager
// with its drop template and the tickle and pickup sounds.
void buildLootField(Platform::Engine& engine);

// The physics layers the home screen uses: the cat's, the drops' ("LittleThings").
inline constexpr int kCatLayer = 7;
inline constexpr int kLootLayer = 8;

}  // namespace Vellum::Scenes
