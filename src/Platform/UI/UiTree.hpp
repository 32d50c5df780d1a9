#pragma once

#include "Platform/Math.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <functional>
#include <vector>

namespace Vellum::Platform {

class Canvas;
class DrawList;
class Engine;
class Graphic;
class SceneObject;

// The canvases at the top of UI trees, in drawing order (by sorting order, then creation).
std::vector<Canvas*> rootCanvases(const Engine& engine);
// The topmost active element under a screen point that takes pointer hits, or null.
SceneObject* raycastUI(const Engine& engine, Vec2 screenPoint);
// Draws every canvas into the list.
void drawCanvases(const Engine& engine, DrawList& list, float pixelScale);
// Every enabled graphic of the active UI trees as drawing sees it: its frame, the
// opacity of its canvas groups, and the mask rectangle it is clipped to (when `clipped`).
struct VisibleGraphic {
    Graphic* graphic = nullptr;
    UiFrame frame;
    float alpha = 1;
    bool clipped = false;
    RectF clip;
};
void forEachGraphic(const Engine& engine, const std::function<void(const VisibleGraphic&)>& visit);
// Puts each UI object's world position on its rectangle's pivot (through the main
// camera), first taking in any move the game made to the object's transform.
void syncUiWorldPositions(const Engine& engine);

}  // namespace Vellum::Platform
