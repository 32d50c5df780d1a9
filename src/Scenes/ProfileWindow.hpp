#pragma once

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// The profile window "ProfileWindow" (hidden) under `canvasRoot`, opened by
// "ProfileButton" through the PlayerDataViewController it returns the object of.
Platform::SceneObject& buildProfileWindow(Platform::Engine& engine, Platform::SceneObject& canvasRoot);

}  // namespace Vellum::Scenes
