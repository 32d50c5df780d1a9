#pragma once

namespace Vellum::Platform {
class SceneManager;
}

namespace Vellum::Scenes {

// Stand-ins for the branch screens not built yet ("Collections", "Adventure",
// "CatMarket", "GemStore", "Gacha", "Arena"): a titled card on the room's cream with a
// "BackButton" that returns home. A screen registered under the same name first wins.
void registerPlaceholderScenes(Platform::SceneManager& scenes);

}  // namespace Vellum::Scenes
