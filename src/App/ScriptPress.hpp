#pragma once

#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {
class Engine;
class SceneObject;
}  // namespace Vellum::Platform

namespace Vellum::App {

// Why a player could not press `object` at the screen point `point` now (empty when they
// could): "not on the screen", "disabled", "covered by NAME", "still appearing". A UI element
// takes the press when the pointer hits it (or a part of it) there; a world object when no UI
// element lies over the point and no modal panel shows.
std::string whyCannotPress(const Platform::Engine& engine, const Platform::SceneObject& object, Platform::Vec2 point);

// How long the panel under `point` still ignores presses after appearing (0 when none does).
double pressGuardLeft(const Platform::Engine& engine, Platform::Vec2 point);

}  // namespace Vellum::App
