/*
 * Draws a sprite, or a plain rectangle when there is none, into the draw list of the context. The
 * drawing works in stages on two rectangles, the destination on screen and the source in the
 * texture. Aspect fitting shrinks the destination; then a straight fill cuts both by the same
 * share, while a radial fill maps both onto a fan of triangles. The sprite is found at the start
 * of the draw, and one named by path is loaded when first asked for and kept.
 */
#include "Platform/UI/Image.hpp"

#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Vellum::Platform {

std::shared_ptr<Sprite> Image::activeSprite() {
    if (sprite) return sprite;
    if (spritePath.empty()) return nullptr;
    // The path is recorded before the load, so a path that fails is tried and logged once, not on
    // every draw. Assigning a different path drops the old sprite and loads again.
    if (spritePath != loadedPath_) {
        loadedPath_ = spritePath;
        loaded_.reset();
        loadFailed_ = false;
        if (auto* cache = textureCache()) {
            auto result = cache->loadSprite(spritePath);
            if (result.success) {
                loaded_ = result.sprite;
            } else {
                loadFailed_ = true;
                Log::error("Image '" + name() + "': " + result.error);
            }
        }
    }
    return loaded_;
}

namespace {

// The point where a ray from the centre of the square [-1, 1]^2, `degrees`
// clockwise from straight up, leaves the square.
Vec2 squareEdge(float degrees) {
    float radians = degrees * 3.14159265358979f / 180.f;
    float dx = std::sin(radians), dy = std::cos(radians);
    // Dividing by the larger component puts it at 1 or -1 and keeps the direction: 45 degrees
    // gives (1, 1), 90 gives (1, 0). The larger one is at least about 0.7, so this never divides
    // by zero.
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return {dx / m, dy / m};
}

}  // namespace

void Image::drawUI(UiDrawContext& context) {
    const UiFrame& frame = context.frame;
    if (!frame.valid) return;
    RectF dest = frame.rect;
    Color tint{color.r * context.tint.r, color.g * context.tint.g, color.b * context.tint.b,
               color.a * context.tint.a * context.alpha};
    auto shown = activeSprite();
    RectF source = shown ? shown->rect : RectF{};
    if (shown && preserveAspect && source.w > 0 && source.h > 0 && dest.w > 0 && dest.h > 0) {
        float aspect = source.w / source.h;
        // A 200x100 sprite in a 300x100 box has aspect 2 against 3, so the width becomes 200 and x
        // moves in by 50.
        if (dest.w / dest.h > aspect) {
            float w = dest.h * aspect;
            dest.x += (dest.w - w) * 0.5f;
            dest.w = w;
        } else {
            float h = dest.w / aspect;
            dest.y += (dest.h - h) * 0.5f;
            dest.h = h;
        }
    }
    float amount = type == Type::Filled ? clamp01(fillAmount) : 1.f;
    if (amount <= 0) return;

    if (type != Type::Filled || amount >= 1 || fillMethod != FillMethod::Radial360) {
        if (type == Type::Filled && amount < 1) {
            if (fillMethod == FillMethod::Horizontal) {
                dest.w *= amount;
                source.w *= amount;
            } else {
                dest.h *= amount;
                // The lower part stays in place on screen, so the source must skip its top rows:
                // at 0.25 of a 100-row source, y advances by 75 and 25 rows remain.
                source.y += source.h * (1 - amount);  // texture rows run from the top
                source.h *= amount;
            }
        }
        if (shown) {
            context.list.image(DrawSpace::Screen, context.key, shown->texture, source, dest, tint);
        } else {
            context.list.fill(DrawSpace::Screen, context.key, dest, tint);
        }
        return;
    }

    // Radial fill: a fan from the centre, clockwise from the top, covering `amount` of the turn.
    float tw = shown && shown->texture ? static_cast<float>(shown->texture->width()) : 1.f;
    float th = shown && shown->texture ? static_cast<float>(shown->texture->height()) : 1.f;
    auto vertexAt = [&](Vec2 unit) {
        Vertex v;
        float fx = (unit.x + 1) * 0.5f, fy = (unit.y + 1) * 0.5f;  // 0..1 from the bottom left
        v.position = {dest.x + fx * dest.w, dest.y + fy * dest.h};
        v.uv = {(source.x + fx * source.w) / tw, (source.y + (1 - fy) * source.h) / th};
        v.color = {1, 1, 1, 1};
        return v;
    };
    std::vector<Vertex> vertices{vertexAt({0, 0})};
    float end = 360.f * amount;
    float sign = fillClockwise ? 1.f : -1.f;
    // The square's corners lie at odd multiples of 45 degrees, so steps of 45 put a vertex on each
    // corner passed and the outline stays square. An amount of 0.3 ends at 108 degrees: rim points
    // at 0, 45, 90 and 108, making three triangles.
    for (float a = 0; a < end; a += 45.f) vertices.push_back(vertexAt(squareEdge(sign * a)));
    vertices.push_back(vertexAt(squareEdge(sign * end)));
    std::vector<int> indices;
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    context.list.triangles(DrawSpace::Screen, context.key, shown ? shown->texture : nullptr, vertices, indices, tint);
}

}  // namespace Vellum::Platform
