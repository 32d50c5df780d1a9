#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Texture.hpp"

#include <memory>
#include <string>

namespace Vellum::Platform {

// A rectangle; for sprites it is in texture pixels with the origin at the top left.
struct RectF {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const RectF&, const RectF&) = default;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// A picture cut from a texture: a rectangle of it, a pivot and a world scale.
struct Sprite {
    std::shared_ptr<Texture> texture;
    RectF rect;                    // texture pixels, origin top left
    Vec2 pivot{0.5f, 0.5f};        // fraction of the rectangle, (0, 0) is the bottom left
    float pixelsPerUnit = 100;     // texture pixels per world unit
    std::string name;

    // Size in world units.
    Vec2 worldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> whole(std::shared_ptr<Texture> texture, std::string name = {},
                                         float pixelsPerUnit = 100) {
        auto sprite = std::make_shared<Sprite>();
        sprite->rect = {0, 0, static_cast<float>(texture ? texture->width() : 0),
                        static_cast<float>(texture ? texture->height() : 0)};
        sprite->name = name.empty() && texture ? texture->name() : std::move(name);
        sprite->pixelsPerUnit = pixelsPerUnit;
        sprite->texture = std::move(texture);
        return sprite;
    }
};

}  // namespace Vellum::Platform
