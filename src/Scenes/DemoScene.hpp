#pragma once

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Scenes {

// A screen that shows what the platform draws: texts, images, a fill gauge, a
// button that counts its clicks ("DemoButton", counter "DemoCounter"), a draggable
// card ("DemoCard"), a name field ("DemoNameField") a cat figure and world sprites. Registered as "Demo".
void registerDemoScene(Platform::Engine& engine);

}  // namespace Vellum::Scenes
