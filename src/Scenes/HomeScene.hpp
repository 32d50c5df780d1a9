#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// The home scene "GamePlay": the room with the selected cat on its drop field, the
// currency bar, the side buttons and the navigation along the bottom.
void buildHomeScene(Platform::Engine& engine);

}  // namespace Vellum::Scenes
