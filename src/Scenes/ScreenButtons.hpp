#pragma once

#include "Framework/LocalizedText.hpp"

#include <string>

namespace Vellum::Platform {
class Engine;
class SceneObject;
class Button;
}  // namespace Vellum::Platform

namespace Vellum::Scenes {

inline constexpr const char* kBackButton = "BackButton";
inline constexpr const char* kHomeSideButtons = "HomeSideButtons";

// A round back button at the top left of `canvasRoot` (an object on a canvas) that
// finishes the screen: the main flow returns to the home screen.
Platform::Button& addBackButton(Platform::Engine& engine, Platform::SceneObject& canvasRoot,
                                const std::string& name = kBackButton);

// Adds a button to the home screen's side column "HomeSideButtons" (below the ones
// already there): a square picture with a short caption under it. Add its click
// listener to the returned button.
Platform::Button& addHomeSideButton(Platform::Engine& engine, Platform::SceneObject& homeSideButtons,
                                    const std::string& name, const std::string& iconPath, LocalText caption);

}  // namespace Vellum::Scenes
