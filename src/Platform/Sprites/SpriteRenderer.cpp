/*
 * Submits a sprite to the draw list and works out the world box around it, both from the object's
 * transform.
 */
#include "Platform/Sprites/SpriteRenderer.hpp"

#include "Platform/SceneObject.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite) return;
    const Transform& t = transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    // A flip negates that axis, so flipX on an object with x scale -2 passes 2.
    Vec2 scale{flipX ? -s.x : s.x, flipY ? -s.y : s.y};
    list.sprite(DrawSpace::World, sortKey(), *sprite, {p.x, p.y}, t.rotation(), scale, color);
}

Bounds2D SpriteRenderer::bounds() const {
    const Transform& t = transform();
    Vec3 p = t.position();
    if (!sprite) return {{p.x, p.y}, {0, 0}};
    Vec2 size = sprite->worldSize();
    // Corners relative to the pivot, in the object's local units.
    Vec2 lo{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y};
    Vec2 hi{lo.x + size.x, lo.y + size.y};
    // Starts inside out, so the first corner sets both limits.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    // Rotation can make any corner the outermost, so all four are mapped.
    for (Vec2 c : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) {
        Vec3 w = t.transformPoint(Vec3(c));
        mn = {std::min(mn.x, w.x), std::min(mn.y, w.y)};
        mx = {std::max(mx.x, w.x), std::max(mx.y, w.y)};
    }
    return {(mn + mx) * 0.5f, mx - mn};
}

}  // namespace Vellum::Platform
