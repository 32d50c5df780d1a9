/*
 * Works out where UI elements lie on screen by climbing to the root canvas and deriving each
 * child's frame from its parent's on the way back. Frames are in screen pixels and carry the ratio
 * that turns an element's units into pixels, starting from the canvas scale. Nothing is cached, so
 * each query repeats the climb; a caller that walks a tree downwards can pass frames along with
 * canvasFrame and childFrame instead.
 */
#include "Platform/UI/RectTransform.hpp"

#include "Platform/Render/Screen.hpp"
#include "Platform/UI/Canvas.hpp"

#include <cmath>

namespace Vellum::Platform {

void Canvas::updateScale() {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return;
    float w = static_cast<float>(Screen::width()) / referenceResolution.x;
    float h = static_cast<float>(Screen::height()) / referenceResolution.y;
    // Blend in log space, so halfway between x2 and x0.5 is x1.
    float t = clamp01(matchWidthOrHeight);
    // At t = 0 the width ratio alone decides, at 1 the height ratio alone. Ratios of 4 and 1 at t
    // = 0.5 give 2, where a plain average would give 2.5.
    scaleFactor = std::exp2(std::log2(w) * (1 - t) + std::log2(h) * t);
}

Canvas* Canvas::of(const SceneObject& object) { return object.getComponentInParent<Canvas>(); }

UiFrame canvasFrame(const Canvas& canvas) {
    UiFrame frame;
    frame.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    frame.unitsToPixels = canvas.scaleFactor > 0 ? canvas.scaleFactor : 1;
    frame.pivotPoint = frame.rect.center();
    frame.valid = true;
    return frame;
}

UiFrame childFrame(const SceneObject& object, const UiFrame& parent) {
    if (!parent.valid) return parent;
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) {
        UiFrame same = parent;
        same.pivotPoint = parent.rect.center();
        return same;
    }
    UiFrame frame;
    const RectF& p = parent.rect;
    const float k = parent.unitsToPixels;
    Vec2 amin{p.x + rt->anchorMin.x * p.w, p.y + rt->anchorMin.y * p.h};
    Vec2 amax{p.x + rt->anchorMax.x * p.w, p.y + rt->anchorMax.y * p.h};
    Vec3 s3 = object.transform().localScale();
    Vec2 s{s3.x, s3.y};
    // With a parent 800 wide at x = 0, k = 2, anchors and pivot at 0.5, sizeDelta 100 and
    // anchoredPosition 10, the size is 200, the reference 400, the pivot point 420 and the left
    // edge 320.
    Vec2 size{(amax.x - amin.x) + rt->sizeDelta.x * k, (amax.y - amin.y) + rt->sizeDelta.y * k};
    Vec2 reference{amin.x + (amax.x - amin.x) * rt->pivot.x, amin.y + (amax.y - amin.y) * rt->pivot.y};
    Vec2 pivotPoint{reference.x + rt->anchoredPosition.x * k, reference.y + rt->anchoredPosition.y * k};
    // The scale is applied after the pivot point is fixed, so scaling leaves that point where it
    // is.
    size = {size.x * s.x, size.y * s.y};
    frame.rect = {pivotPoint.x - rt->pivot.x * size.x, pivotPoint.y - rt->pivot.y * size.y, size.x, size.y};
    frame.unitsToPixels = k * std::fabs(s.y);
    frame.pivotPoint = pivotPoint;
    frame.valid = true;
    return frame;
}

UiFrame uiFrame(const SceneObject& object) {
    if (auto* canvas = object.getComponent<Canvas>()) {
        // A canvas nested under another one is laid out as an ordinary child; only the outermost
        // takes the whole screen.
        if (!object.parent() || !Canvas::of(*object.parent())) return canvasFrame(*canvas);
    }
    if (!object.parent()) return {};  // not under a canvas
    return childFrame(object, uiFrame(*object.parent()));
}

RectF RectTransform::screenRect() const { return uiFrame(sceneObject()).rect; }
Vec2 RectTransform::screenPivot() const { return uiFrame(sceneObject()).pivotPoint; }
float RectTransform::pixelsPerUnit() const { return uiFrame(sceneObject()).unitsToPixels; }

RectF RectTransform::rect() const {
    UiFrame f = uiFrame(sceneObject());
    // Without a canvas, or at zero scale, the pixel size cannot be turned back into units, so
    // sizeDelta stands in for the size.
    if (!f.valid || f.unitsToPixels == 0) return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
    float w = f.rect.w / f.unitsToPixels, h = f.rect.h / f.unitsToPixels;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

}  // namespace Vellum::Platform
