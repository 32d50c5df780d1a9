#pragma once

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// Adds to the home scene what a new player's first session needs: the story gates
// (`GamePlayManager`), the back story, and the tutorial with its teacher, speech bubble,
// guiding cursor and summoning stone (inactive until the gates switch it on).
void buildFirstSession(Platform::Engine& engine);

}  // namespace Vellum::Scenes
