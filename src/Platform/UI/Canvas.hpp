#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

namespace Vellum::Platform {

// The root of a UI tree, covering the whole screen. `scaleFactor` screen pixels
// make one canvas unit. With a reference resolution set, the factor follows the
// screen (matching width and height by `matchWidthOrHeight`, 0 width, 1 height).
// Canvases draw above the world, by `sortingOrder`, each in hierarchy order.
class Canvas : public Component {
public:
    float scaleFactor = 1;
    int sortingOrder = 0;
    Vec2 referenceResolution{0, 0};
    float matchWidthOrHeight = 0.5f;

    // Recomputes `scaleFactor` from the reference resolution (when one is set).
    void updateScale();
    // The canvas that `object` belongs to (the nearest one above or on it).
    static Canvas* of(const SceneObject& object);
};

}  // namespace Vellum::Platform
