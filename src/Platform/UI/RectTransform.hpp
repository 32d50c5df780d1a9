#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/Render/Sprite.hpp"

namespace Vellum::Platform {

// The rectangle of a UI element inside its parent's rectangle. Anchors are
// fractions of the parent's rectangle; the pivot is a fraction of this one;
// `anchoredPosition` places the pivot relative to the anchors' reference point
// and `sizeDelta` is the size beyond the anchors' span. Units are canvas units:
// a canvas shows `scaleFactor` screen pixels per unit. The object's local scale
// scales the element about its pivot. y grows upwards.
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Fills the parent's rectangle.
    void stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
    void setSize(Vec2 size) { sizeDelta = size; }

    // The rectangle in this element's units, relative to its pivot (as `rect`).
    RectF rect() const;
    // The rectangle on the logical screen (pixels, origin bottom left).
    RectF screenRect() const;
    // The pivot's point on the screen.
    Vec2 screenPivot() const;
    // Screen pixels per unit of this element (the canvas scale times the parents' scales).
    float pixelsPerUnit() const;

    // Remembered by the layout to tell whether game code moved the object itself.
    Vec3 writtenLocalPosition_{0, 0, 0};
    bool positionWritten_ = false;

    // Kept by the layout pass for a rectangle a container places: what it wrote last (so
    // a change made by anything else is seen), and the size the element was built with.
    struct LayoutRecord {
        bool managed = false;
        bool warned = false;
        bool authoredKnown = false;
        Vec2 authored{0, 0};
        Vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta;
    };
    LayoutRecord layout_;
    bool layoutManaged() const { return layout_.managed; }
};

// The layout of one element: its screen rectangle and pixels per unit.
struct UiFrame {
    RectF rect;
    float unitsToPixels = 1;
    Vec2 pivotPoint;
    bool valid = false;
};

// The frame of any object below a canvas (an object without a RectTransform fills its parent).
UiFrame uiFrame(const SceneObject& object);
// The same, step by step down a tree: a root canvas's frame, and a child's from its parent's.
class Canvas;
UiFrame canvasFrame(const Canvas& canvas);
UiFrame childFrame(const SceneObject& object, const UiFrame& parent);

}  // namespace Vellum::Platform
