/*
 * Turns drawing calls into DrawItems for one frame. Each call drops what could not show, then
 * takes a new item from add, which stamps it with the next sequence number and the current clip,
 * and fills in the geometry. sort puts the items in drawing order, and clear starts the next
 * frame.
 */
#include "Platform/Render/DrawList.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

// The reference is valid only until the next add, which may move the vector's storage.
DrawItem& DrawList::add(DrawItem::Kind kind, DrawSpace space, SortKey key) {
    DrawItem& item = items_.emplace_back();
    item.kind = kind;
    item.space = space;
    item.key = key;
    item.sequence = next_++;
    item.clipped = clipped_;
    item.clip = clip_;
    return item;
}

void DrawList::sprite(DrawSpace space, SortKey key, const Sprite& sprite, Vec2 position, float angle, Vec2 scale,
                      Color tint) {
    if (!sprite.texture || sprite.rect.w <= 0 || sprite.rect.h <= 0) return;
    DrawItem& item = add(DrawItem::Kind::Quad, space, key);
    item.texture = sprite.texture;
    item.source = sprite.rect;
    item.tint = tint;
    // A sprite 200 pixels wide at 100 pixels per unit and scale.x -1.5 becomes 3 units wide with
    // flipX set.
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    Vec2 size{sprite.rect.w / ppu * std::fabs(scale.x), sprite.rect.h / ppu * std::fabs(scale.y)};
    item.size = size;
    item.flipX = scale.x < 0;
    item.flipY = scale.y < 0;
    item.angle = angle;
    // The pivot sits at `position`: the centre is offset from it, turned with the sprite.
    Vec2 offset{(0.5f - sprite.pivot.x) * size.x * (item.flipX ? -1.f : 1.f),
                (0.5f - sprite.pivot.y) * size.y * (item.flipY ? -1.f : 1.f)};
    float radians = angle * 3.14159265358979f / 180.f;
    float c = std::cos(radians), s = std::sin(radians);
    // For a pivot of (0, 0.5), a size of 2 by 1 and 90 degrees, the offset (1, 0) turns into (0,
    // 1), so the centre lies one unit above `position`. Mirrored in x, it lies one unit below.
    item.center = {position.x + offset.x * c - offset.y * s, position.y + offset.x * s + offset.y * c};
}

void DrawList::image(DrawSpace space, SortKey key, std::shared_ptr<Texture> texture, RectF source, RectF dest,
                     Color tint) {
    // Only a zero size is dropped; a negative width or height mirrors the picture.
    if (!texture || dest.w == 0 || dest.h == 0) return;
    DrawItem& item = add(DrawItem::Kind::Quad, space, key);
    item.texture = std::move(texture);
    item.source = source;
    item.tint = tint;
    item.flipX = dest.w < 0;
    item.flipY = dest.h < 0;
    item.size = {std::fabs(dest.w), std::fabs(dest.h)};
    item.center = dest.center();
}

void DrawList::triangles(DrawSpace space, SortKey key, std::shared_ptr<Texture> texture,
                         std::span<const Vertex> vertices, std::span<const int> indices, Color tint) {
    if (vertices.empty() || indices.size() < 3) return;
    DrawItem& item = add(DrawItem::Kind::Mesh, space, key);
    item.texture = std::move(texture);
    item.tint = tint;
    item.vertices.assign(vertices.begin(), vertices.end());
    // Leftover indices that form no whole triangle are cut: of 8, the first 6 stay.
    item.indices.assign(indices.begin(), indices.end() - static_cast<std::ptrdiff_t>(indices.size() % 3));
}

void DrawList::fill(DrawSpace space, SortKey key, RectF dest, Color color) {
    // Unlike image, a negative size draws nothing here, and neither does a fully transparent
    // colour.
    if (dest.w <= 0 || dest.h <= 0 || color.a <= 0) return;
    DrawItem& item = add(DrawItem::Kind::Fill, space, key);
    item.tint = color;
    item.size = {dest.w, dest.h};
    item.center = dest.center();
}

// The rectangle is copied, so the caller's may go away. It replaces the previous clip rather than
// narrowing it, and items already added keep theirs.
void DrawList::setClip(const RectF* clip) {
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : RectF{};
}

void DrawList::clear() {
    items_.clear();
    next_ = 0;
    // Lifts the clip too, so one left set does not carry over into the next frame.
    clipped_ = false;
}

void DrawList::sort() {
    std::stable_sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.space != b.space) return a.space == DrawSpace::World;
        if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
        if (a.key.order != b.key.order) return a.key.order < b.key.order;
        // Layer outranks order: keys (0, 5), (0, 2) and (1, 0), added in that turn in one space,
        // draw as second, first, third.
        return a.sequence < b.sequence;
    });
}

}  // namespace Vellum::Platform
