#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/Render/CameraView.hpp"

namespace Vellum::Platform {

// An orthographic camera looking at the world from its object's position.
// Screen points are logical pixels with the origin at the bottom left, y up.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the view's height in world units
    Color backgroundColor{0.96f, 0.93f, 0.88f, 1};

    // The active camera tagged "MainCamera", else the first active camera; null when there is none.
    static Camera* main();

    CameraView view() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
};

}  // namespace Vellum::Platform
