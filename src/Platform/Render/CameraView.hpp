#pragma once

#include "Platform/Math.hpp"

namespace Vellum::Platform {

// An orthographic view of the world: the point at the screen's centre and half
// the view's height in world units. Screen points are logical pixels, origin at
// the bottom left, y up.
struct CameraView {
    Vec2 position{0, 0};
    float orthographicSize = 5;
    int screenWidth = 540;
    int screenHeight = 960;

    float pixelsPerUnit() const { return orthographicSize > 0 ? screenHeight / (2 * orthographicSize) : 1; }
    Vec2 worldToScreen(Vec2 world) const {
        float k = pixelsPerUnit();
        return {(world.x - position.x) * k + screenWidth * 0.5f, (world.y - position.y) * k + screenHeight * 0.5f};
    }
    Vec2 screenToWorld(Vec2 screen) const {
        float k = pixelsPerUnit();
        return {(screen.x - screenWidth * 0.5f) / k + position.x, (screen.y - screenHeight * 0.5f) / k + position.y};
    }
};

}  // namespace Vellum::Platform
