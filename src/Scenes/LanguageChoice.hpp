#pragma once

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

// A row of two buttons that switch the game's language ("LanguageChoicezhTW" 繁體中文,
// "LanguageChoiceenUS" English), centred on `parent`; the chosen one shows pressed.
Platform::SceneObject& buildLanguageChoice(Platform::Engine& engine, Platform::SceneObject& parent);

}  // namespace Vellum::Scenes
