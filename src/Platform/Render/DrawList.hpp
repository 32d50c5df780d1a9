#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Sprite.hpp"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vellum::Platform {

// Where the coordinates of a drawing live:
//   World   world units, mapped to the screen by the main camera;
//   Screen  logical screen pixels, origin at the bottom left, y up (the UI draws here,
//           always above the world).
enum class DrawSpace { World, Screen };

// Draw order: by sorting layer, then sorting order, then submission order.
struct SortKey {
    int layer = 0;
    int order = 0;
};

// One vertex of a textured triangle mesh; `uv` is normalised (0..1, origin top left).
struct Vertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct DrawItem {
    enum class Kind { Quad, Mesh, Fill };
    Kind kind = Kind::Quad;
    DrawSpace space = DrawSpace::World;
    SortKey key;
    std::uint32_t sequence = 0;
    std::shared_ptr<Texture> texture;  // null for Fill (and allowed for a flat-coloured Mesh)
    Color tint;
    // Quad and Fill: a rectangle of `size` centred on `center`, turned by `angle` degrees
    // counter-clockwise; Quad shows `source` (texture pixels) of the texture.
    RectF source;
    Vec2 center;
    Vec2 size;
    float angle = 0;
    bool flipX = false;
    bool flipY = false;
    // When set, only the part inside `clip` (logical screen pixels, origin bottom left) shows.
    bool clipped = false;
    RectF clip;
    // Mesh: triangles (three indices each) over the vertices, each tinted by `tint` too.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};

// The pictures of one frame, collected from world renderers and the UI and drawn
// by a render device. Anything that draws submits here.
class DrawList {
public:
    // A sprite with its pivot at `position`, turned by `angle` degrees and scaled
    // (a negative scale mirrors it). In World space one world unit is
    // sprite.pixelsPerUnit texture pixels; in Screen space `size` gives the on-screen size.
    void sprite(DrawSpace space, SortKey key, const Sprite& sprite, Vec2 position, float angle, Vec2 scale,
                Color tint);
    // A part of a texture stretched over a rectangle (no rotation): `dest` in the space's units,
    // origin of the rectangle at its bottom left. Used by the UI.
    void image(DrawSpace space, SortKey key, std::shared_ptr<Texture> texture, RectF source, RectF dest,
               Color tint);
    // Textured (or, with a null texture, flat) triangles.
    void triangles(DrawSpace space, SortKey key, std::shared_ptr<Texture> texture, std::span<const Vertex> vertices,
                   std::span<const int> indices, Color tint = {});
    // A solid rectangle.
    void fill(DrawSpace space, SortKey key, RectF dest, Color color);

    // Items added from now on show only inside `clip` (screen pixels); `nullptr` lifts it.
    void setClip(const RectF* clip);

    void clear();
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    const std::vector<DrawItem>& items() const { return items_; }
    // World items by key first, then screen items by key; equal keys keep submission order.
    void sort();

private:
    DrawItem& add(DrawItem::Kind kind, DrawSpace space, SortKey key);
    std::vector<DrawItem> items_;
    std::uint32_t next_ = 0;
    bool clipped_ = false;
    RectF clip_;
};

}  // namespace Vellum::Platform
