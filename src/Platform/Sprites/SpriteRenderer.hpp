#pragma once

#include "Platform/Math.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Render/Sprite.hpp"

#include <memory>

namespace Vellum::Platform {

// Draws one sprite at its object's world position, rotation and scale, on a
// sorting layer ("Default", "AlwaysOnTop") at a sorting order.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::shared_ptr<Sprite> s) : sprite(std::move(s)) {}

    std::shared_ptr<Sprite> sprite;
    Color color{};
    bool flipX = false;
    bool flipY = false;

    // The drawn rectangle's world bounds (empty at the object's position without a sprite).
    Bounds2D bounds() const;

    void Draw(DrawList& list) override;
};

}  // namespace Vellum::Platform
