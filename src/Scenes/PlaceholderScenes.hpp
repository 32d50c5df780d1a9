#pragma once

namespace Vellum::Platform {
class SceneManager;
}

namespace Vellum::Scenes {

// Stand-ins for the screens not built yet: "GamePlay" (the display name on a
// backdrop, "PlayerDisplayName") and the branch screens
// ("Collections", "Adventure", "CatMarket", "GemStore", "Gacha", "Arena"), each one
// object named after its scene, with a BottomNavigator for the buttons.
void registerPlaceholderScenes(Platform::SceneManager& scenes);

}  // namespace Vellum::Scenes
