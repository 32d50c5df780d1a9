/*
 * Sizes and positions UI elements inside container elements by rewriting their RectTransforms.
 * `LayoutSystem::run` walks the active objects under the root canvases and finds the layout trees:
 * objects with an enabled group or fitter that no parent container places. It hashes what each
 * tree depends on and rearranges the tree when the hash differs from the stored one. Arranging
 * goes widths first, then heights, because a wrapped text's height and a grid's row count depend
 * on the width already written. Within a pass, sizes are measured from the children up through
 * `layoutSizes`, and positions are written from the root down through `arrange`.
 */
#include "Platform/UI/Layout.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/UiTree.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <vector>

namespace Vellum::Platform {

namespace {

// The first enabled group wins; a disabled one counts as absent, so its children are then left
// where they are.
LayoutGroup* groupOf(const SceneObject& object) {
    for (auto* group : object.getComponents<LayoutGroup>()) {
        if (group->enabled()) return group;
    }
    return nullptr;
}

ContentFitter* fitterOf(const SceneObject& object) {
    auto* fitter = object.getComponent<ContentFitter>();
    return fitter && fitter->enabled() ? fitter : nullptr;
}

LayoutElement* elementOf(const SceneObject& object) {
    auto* element = object.getComponent<LayoutElement>();
    return element && element->enabled() ? element : nullptr;
}

// Inactive, destroyed or `ignoreLayout` children take no room and no spacing. Measuring, arranging
// and recording all go through this same test, so they agree on which children count.
bool isLayoutChild(const SceneObject& child) {
    if (!child.activeSelf() || child.isDestroyed() || !child.getComponent<RectTransform>()) return false;
    const LayoutElement* element = elementOf(child);
    return !(element && element->ignoreLayout);
}

std::vector<SceneObject*> layoutChildren(const SceneObject& parent) {
    std::vector<SceneObject*> out;
    for (SceneObject* child : parent.children()) {
        if (isLayoutChild(*child)) out.push_back(child);
    }
    return out;
}

// Whether a container places this object (so it is not a tree of its own).
bool placedByParent(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    return parent && groupOf(*parent) && isLayoutChild(object);
}

Vec2 sizeInUnits(const SceneObject& object) {
    const UiFrame frame = uiFrame(object);
    // Without a usable frame the raw `sizeDelta` stands in for the size. The 1e-6 floors below
    // keep a child scaled to zero from causing a division by zero.
    if (!frame.valid || frame.unitsToPixels <= 0) {
        const auto* rt = object.getComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vec2{0, 0};
    }
    const Vec3 scale = object.transform().localScale();
    const float k = frame.unitsToPixels / std::max(1e-6f, std::fabs(scale.y));
    return {frame.rect.w / std::max(1e-6f, std::fabs(scale.x)) / k, frame.rect.h / k};
}

float along(Vec2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
float padStart(const Padding& p, Axis axis) { return axis == Axis::Horizontal ? p.left : p.top; }
float padTotal(const Padding& p, Axis axis) { return axis == Axis::Horizontal ? p.left + p.right : p.top + p.bottom; }
// How far into the room left over a child sits: 0 at the start (left, top), 1 at the end.
float alignmentFraction(TextAnchor anchor, Axis axis) {
    // The anchor's number is read as a cell in rows of three. Value 5 gives 5 % 3 = 2, so 1 across
    // (the end), and 5 / 3 = 1, so 0.5 down (the middle).
    const int index = static_cast<int>(anchor);
    return 0.5f * static_cast<float>(axis == Axis::Horizontal ? index % 3 : index / 3);
}

// Puts a child at `start` (from the parent's left or top edge) with `size` on one axis.
void place(SceneObject& child, Axis axis, float start, float size) {
    auto* rt = child.getComponent<RectTransform>();
    if (!rt) return;
    // Both anchors go to the same edge, so `sizeDelta` is the whole size and not an addition to a
    // stretched span. The anchored position is that of the pivot: start 10, size 100 and pivot 0.5
    // give x = 60.
    if (axis == Axis::Horizontal) {
        rt->anchorMin.x = rt->anchorMax.x = 0;
        rt->sizeDelta.x = size;
        rt->anchoredPosition.x = start + rt->pivot.x * size;
    } else {
        // y points up while `start` counts down from the top, hence the minus sign and `1 -
        // pivot.y`. Start 10, size 40 and pivot 0.5 give y = -30.
        rt->anchorMin.y = rt->anchorMax.y = 1;
        rt->sizeDelta.y = size;
        rt->anchoredPosition.y = -(start + (1 - rt->pivot.y) * size);
    }
}

// The same for a child drawn at `scale`: its rectangle keeps `size`, and what it covers of
// its parent is `size * scale` from `start`.
void placeScaled(SceneObject& child, Axis axis, float start, float size, float scale) {
    auto* rt = child.getComponent<RectTransform>();
    if (!rt) return;
    const Vec3 current = child.transform().localScale();
    // Written just when it differs, and with the z scale kept. Both axes get the same scale, so
    // whichever axis is placed first sets it for the two.
    if (current.x != scale || current.y != scale) child.transform().setLocalScale({scale, scale, current.z});
    if (axis == Axis::Horizontal) {
        rt->anchorMin.x = rt->anchorMax.x = 0;
        rt->sizeDelta.x = size;
        // The pivot offset shrinks with the drawing: start 10, size 100, pivot 0.5 and scale 0.5
        // give x = 35, so the child covers 10 to 60.
        rt->anchoredPosition.x = start + rt->pivot.x * size * scale;
    } else {
        rt->anchorMin.y = rt->anchorMax.y = 1;
        rt->sizeDelta.y = size;
        rt->anchoredPosition.y = -(start + (1 - rt->pivot.y) * size * scale);
    }
}

}  // namespace

// Finds an object's minimum, preferred and flexible size on one axis. The source is its group if
// it has one, else its text, else the size it was built with; a LayoutElement then overrides
// single values. For a group this recurses through `measure` into the children. `crossSize`
// matters for the vertical axis, where a text needs its width to know its height.
AxisSizes layoutSizes(const SceneObject& object, Axis axis, float crossSize) {
    AxisSizes sizes;
    auto* rt = object.getComponent<RectTransform>();
    if (LayoutGroup* group = groupOf(object)) {
        sizes = group->measure(axis, crossSize);
    } else if (auto* text = object.getComponent<Text>(); text && text->enabled()) {
        const Vec2 preferred = text->preferredSize(axis == Axis::Vertical ? crossSize : 0);
        sizes.preferred = along(preferred, axis);
    } else if (rt) {
        // Neither a container nor a text: the size it was built with.
        if (!rt->layout_.authoredKnown) {
            // Kept from the first measurement, because `place` later overwrites `sizeDelta`.
            // Measuring the current value instead would make a child that was once squeezed or
            // stretched keep that size as its natural one.
            rt->layout_.authored = rt->sizeDelta;
            rt->layout_.authoredKnown = true;
        }
        sizes.min = sizes.preferred = along(rt->layout_.authored, axis);
        sizes.fixed = true;
    }
    if (const LayoutElement* element = elementOf(object)) {
        const float min = axis == Axis::Horizontal ? element->minWidth : element->minHeight;
        const float preferred = axis == Axis::Horizontal ? element->preferredWidth : element->preferredHeight;
        const float flexible = axis == Axis::Horizontal ? element->flexibleWidth : element->flexibleHeight;
        // A negative value in the element means "not set", so 0 is a real override. A preferred
        // size marks the child as fixed, which keeps `stretchAcross` from widening it, but a
        // flexible share lifts that again.
        if (min >= 0) sizes.min = min;
        if (preferred >= 0) {
            sizes.preferred = preferred;
            sizes.fixed = true;
        }
        if (flexible >= 0) sizes.flexible = flexible;
        if (sizes.flexible > 0) sizes.fixed = false;
    }
    // Callers rely on preferred never being below min: `BoxLayout::arrange` interpolates between
    // the two.
    sizes.preferred = std::max(sizes.preferred, sizes.min);
    return sizes;
}

namespace {

// The size a child has across the axis being measured: its width, set by the pass before.
float crossOf(const SceneObject& child, Axis axis) {
    return axis == Axis::Vertical ? sizeInUnits(child).x : 0;
}

}  // namespace

// Along the box's own axis the children add up; across it the largest one decides. Children of 100
// and 50 with spacing 10 and padding 5 + 5 prefer 170 along a box, while across it the same sizes
// give 110.
AxisSizes BoxLayout::measure(Axis measured, float) const {
    AxisSizes total;
    const auto children = layoutChildren(sceneObject());
    for (const SceneObject* child : children) {
        const AxisSizes c = layoutSizes(*child, measured, crossOf(*child, measured));
        if (measured == axis) {
            total.min += c.min;
            total.preferred += c.preferred;
            total.flexible += c.flexible;
        } else {
            total.min = std::max(total.min, c.min);
            total.preferred = std::max(total.preferred, c.preferred);
            total.flexible = std::max(total.flexible, c.flexible);
        }
    }
    // One gap fewer than there are children, and none across the box or for an empty box, which
    // then measures as its padding alone.
    const float gaps = measured == axis && children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
    total.min += padTotal(padding, measured) + gaps;
    total.preferred += padTotal(padding, measured) + gaps;
    return total;
}

// Places the children on one axis. Across the box each child is handled by itself; along it they
// share the room. Sizes are measured again here, since the vertical pass needs the widths that the
// horizontal pass has written.
void BoxLayout::arrange(Axis arranged, Vec2 size) {
    const auto children = layoutChildren(sceneObject());
    const float room = along(size, arranged) - padTotal(padding, arranged);
    const float start = padStart(padding, arranged);
    const float fraction = alignmentFraction(childAlignment, arranged);
    if (arranged != axis) {
        for (SceneObject* child : children) {
            const AxisSizes c = layoutSizes(*child, arranged, crossOf(*child, arranged));
            const bool fills = c.flexible > 0 || (stretchAcross && !c.fixed);
            // The minimum wins over the room. With room 80, a child preferring 100 gets 80 if its
            // minimum is 60, but 90 if its minimum is 90. It then sticks out by 10, split between
            // the two sides according to the alignment.
            const float extent = fills ? std::max(room, c.min) : std::min(c.preferred, std::max(room, c.min));
            place(*child, arranged, start + (room - extent) * fraction, extent);
        }
        return;
    }
    std::vector<AxisSizes> sizes;
    AxisSizes sum;
    for (SceneObject* child : children) {
        sizes.push_back(layoutSizes(*child, arranged, crossOf(*child, arranged)));
        sum.min += sizes.back().min;
        sum.preferred += sizes.back().preferred;
        sum.flexible += sizes.back().flexible;
    }
    const float gaps = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
    const float free = room - gaps;
    std::vector<float> extents(children.size());
    float used = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const AxisSizes& c = sizes[i];
        if (free >= sum.preferred) {
            // Room beyond the preferred sizes is shared by flexible weight. With 300 free, two
            // children preferring 100 and weights 1 and 3, the spare 100 makes them 125 and 175.
            // Without any weight they keep their preferred sizes.
            extents[i] = c.preferred + (sum.flexible > 0 ? (free - sum.preferred) * c.flexible / sum.flexible : 0);
        } else {
            // Short of room: each gives back part of what it wished for beyond its minimum.
            const float give = sum.preferred > sum.min ? std::clamp((free - sum.min) / (sum.preferred - sum.min), 0.f, 1.f)
                                                       : 0.f;
            // Minimums 50 and 50, preferred 100 and 150 and 175 free give (175 - 100) / (250 -
            // 100) = 0.5, so 75 and 100, which fill the room exactly. With less room than the
            // minimums, `give` is 0 and the children run past the end.
            extents[i] = c.min + (c.preferred - c.min) * give;
        }
        used += extents[i];
    }
    // Alignment has an effect just when room is left over, that is when no child is flexible.
    // Children that overflow begin at the start padding whatever the alignment.
    float position = start + std::max(0.f, free - used) * fraction;
    for (std::size_t i = 0; i < children.size(); ++i) {
        place(*children[i], arranged, position, extents[i]);
        position += extents[i] + spacing;
    }
}

// A set `columns` wins; otherwise as many cells as fit, and at least one.
int GridLayout::columnsFor(float width) const {
    if (columns > 0) return columns;
    // n cells have n - 1 gaps, so one gap is added to the room to let each cell count with its
    // own. Width 340, padding 10 + 10, cells of 100 and spacing 10 give 330 / 110 = 3 columns.
    const float room = width - padding.left - padding.right + spacing.x;
    return std::max(1, static_cast<int>(std::floor(room / std::max(1.f, cellSize.x + spacing.x))));
}

// Chooses the cells per row, the rows and the cell scale for `count` children. Without
// `shrinkToFit` the scale is left alone and the size's height is not used, which lets the
// horizontal pass call this before heights are known.
GridLayout::Fit GridLayout::fitIn(Vec2 size, int count) const {
    Fit fit;
    fit.perRow = columnsFor(size.x);
    // Division rounded up: 7 children at 3 per row give (7 + 2) / 3 = 3 rows.
    fit.rows = count > 0 ? (count + fit.perRow - 1) / fit.perRow : 0;
    if (!shrinkToFit || count == 0) return fit;
    const Vec2 room{size.x - padding.left - padding.right, size.y - padding.top - padding.bottom};
    auto scaleFor = [&](int perRow) {
        const int rows = (count + perRow - 1) / perRow;
        const float width = perRow * cellSize.x + (perRow - 1) * spacing.x;
        const float height = rows * cellSize.y + (rows - 1) * spacing.y;
        // The tighter axis decides. Cells are never enlarged beyond 1, and the lower bound of 0.01
        // keeps the scale positive when there is no room at all.
        return std::clamp(std::min(room.x / std::max(1.f, width), room.y / std::max(1.f, height)), 0.01f, 1.f);
    };
    fit.scale = scaleFor(fit.perRow);
    // Narrower cells leave room across: more to a row may let every cell be larger.
    for (int perRow = fit.perRow + 1; fit.scale < 1 && perRow <= count; ++perRow) {
        const float scale = scaleFor(perRow);
        if (scale > fit.scale) {
            fit.perRow = perRow;
            fit.scale = scale;
        }
    }
    fit.rows = (count + fit.perRow - 1) / fit.perRow;
    return fit;
}

// The width wish is a single row of all children unless `columns` is set; the minimum is one
// column, or just the padding for a grid that can shrink its cells. An empty grid still asks for
// one cell's width.
AxisSizes GridLayout::measure(Axis measured, float) const {
    const int count = static_cast<int>(layoutChildren(sceneObject()).size());
    AxisSizes sizes;
    if (measured == Axis::Horizontal) {
        const int across = columns > 0 ? columns : std::max(1, count);
        sizes.min = padding.left + padding.right + cellSize.x;
        sizes.preferred = padding.left + padding.right + across * cellSize.x + (across - 1) * spacing.x;
        if (columns > 0) sizes.min = sizes.preferred;
        if (shrinkToFit) sizes.min = padding.left + padding.right;
        return sizes;
    }
    // The height follows from the width the grid has now, so this is right only after the widths
    // pass has reached the grid.
    const int perRow = columnsFor(sizeInUnits(sceneObject()).x);
    const int rows = (count + perRow - 1) / perRow;
    sizes.min = sizes.preferred =
        padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    if (shrinkToFit) sizes.min = padding.top + padding.bottom;
    return sizes;
}

void GridLayout::arrange(Axis arranged, Vec2 size) {
    const auto children = layoutChildren(sceneObject());
    const int count = static_cast<int>(children.size());
    // A grid that shrinks its cells needs its height to know by how much: it places both
    // axes in the heights pass, when its own size is final.
    if (shrinkToFit && arranged == Axis::Horizontal) return;
    const Fit fit = fitIn(size, count);
    const std::vector<Axis> axes =
        shrinkToFit ? std::vector<Axis>{Axis::Horizontal, Axis::Vertical} : std::vector<Axis>{arranged};
    for (Axis axis : axes) {
        const float cell = along(cellSize, axis) * fit.scale;
        const float gap = along(spacing, axis) * fit.scale;
        // With fewer children than columns, the block is as wide as the children present, so
        // alignment centres what is there and not empty columns.
        const int lines = axis == Axis::Horizontal ? std::min(fit.perRow, std::max(1, count)) : fit.rows;
        const float used = lines * cell + std::max(0, lines - 1) * gap;
        const float room = along(size, axis) - padTotal(padding, axis);
        const float start = padStart(padding, axis) + std::max(0.f, room - used) * alignmentFraction(childAlignment, axis);
        for (int i = 0; i < count; ++i) {
            const int row = i / fit.perRow;
            const int column = i % fit.perRow;
            float position;
            if (axis == Axis::Horizontal) {
                position = start + column * (cell + gap);
                const int inRow = row == fit.rows - 1 ? count - row * fit.perRow : fit.perRow;
                // A short last row sits in the middle of the rows above it.
                if (centreLastRow && inRow < lines) position += (lines - inRow) * (cell + gap) / 2;
            } else {
                position = start + row * (cell + gap);
            }
            SceneObject& child = *children[static_cast<std::size_t>(i)];
            if (shrinkToFit) {
                // The position is counted in shrunken cells, but the child keeps the full cell
                // size as its rectangle and is shrunk by its scale, so its contents are laid out
                // at full size.
                placeScaled(child, axis, position, along(cellSize, axis), fit.scale);
            } else {
                place(child, axis, position, cell);
            }
        }
    }
}

namespace {

// What a tree's layout depends on, hashed: when it is unchanged the tree is left as it is.
// 64-bit FNV-1a on every build: `std::size_t` is 32 bits in the browser build, where these
// constants would be cut and the hash would collide far more often.
struct Signature {
    // Whole 64-bit values are mixed in at a time, and order matters: the same values in another
    // order give another hash.
    std::uint64_t value = 14695981039346656037ull;
    void mix(std::uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    template <std::integral T>
    void add(T v) {
        mix(static_cast<std::uint64_t>(v));
    }
    // Floats are hashed by their bits, so a change smaller than a whole unit still counts.
    void add(float f) { mix(std::bit_cast<std::uint32_t>(f)); }
    void add(Vec2 v) {
        add(v.x);
        add(v.y);
    }
    void add(const std::string& s) {
        for (const char c : s) mix(static_cast<unsigned char>(c));
        // The length closes the string, so that neighbouring strings cannot trade characters
        // without changing the hash.
        mix(s.size());
    }
};

// Compares the rectangle with what `record` stored after the last arrangement. An object no layout
// has placed yet never counts as moved.
bool movedByOthers(const RectTransform& rt) {
    const auto& r = rt.layout_;
    return r.managed && !(rt.anchorMin == r.anchorMin && rt.anchorMax == r.anchorMax &&
                          rt.anchoredPosition == r.anchoredPosition && rt.sizeDelta == r.sizeDelta);
}

void signChild(const SceneObject& object, Signature& sig);

// Signs a container's settings and then its children in order. The child's address and active flag
// are included, so adding, removing, reordering or toggling a child causes a new arrangement.
void signGroup(const SceneObject& object, Signature& sig) {
    if (const auto* box = object.getComponent<BoxLayout>()) {
        sig.add(static_cast<std::size_t>(box->axis) * 7 + (box->stretchAcross ? 1 : 0));
        sig.add(box->spacing);
    }
    if (const auto* grid = object.getComponent<GridLayout>()) {
        sig.add(grid->cellSize);
        sig.add(grid->spacing);
        // The two flags add at most 3, below the factor 5, so different settings cannot fall on
        // the same number.
        sig.add(static_cast<std::size_t>(grid->columns) * 5 + (grid->centreLastRow ? 1 : 0) + (grid->shrinkToFit ? 2 : 0));
    }
    if (const LayoutGroup* group = groupOf(object)) {
        sig.add(Vec2{group->padding.left, group->padding.right});
        sig.add(Vec2{group->padding.top, group->padding.bottom});
        sig.add(static_cast<std::size_t>(group->childAlignment));
    }
    for (const SceneObject* child : object.children()) {
        sig.add(reinterpret_cast<std::uintptr_t>(child));
        sig.add(static_cast<std::size_t>(child->activeSelf()));
        if (isLayoutChild(*child)) signChild(*child, sig);
    }
}

// Signs what a single object contributes and goes down into it if it is a container. Something new
// that `layoutSizes` or `arrange` depends on must be added here or in `signGroup`, or changing it
// will not trigger a new layout.
void signChild(const SceneObject& object, Signature& sig) {
    if (const auto* rt = object.getComponent<RectTransform>()) {
        sig.add(rt->pivot);
        sig.add(static_cast<std::size_t>(movedByOthers(*rt)));
        // A managed child's size is the layout's own output, so just the fact that someone changed
        // it is signed. An unmanaged object's size is input and is signed itself.
        if (!rt->layout_.managed) sig.add(rt->sizeDelta);
    }
    const Vec3 scale = object.transform().localScale();
    sig.add(Vec2{scale.x, scale.y});
    if (const LayoutElement* e = elementOf(object)) {
        sig.add(Vec2{e->minWidth, e->minHeight});
        sig.add(Vec2{e->preferredWidth, e->preferredHeight});
        sig.add(Vec2{e->flexibleWidth, e->flexibleHeight});
    }
    if (const auto* text = object.getComponent<Text>(); text && text->enabled()) {
        sig.add(text->text);
        sig.add(static_cast<std::size_t>(text->fontSize) * 31 + static_cast<std::size_t>(text->maxLines) * 7 +
                (text->wrap ? 1 : 0) + (text->richText ? 2 : 0));
    }
    if (groupOf(object)) signGroup(object, sig);
}

// Stores exactly the four values that `movedByOthers` compares; the two must be kept in step.
void record(SceneObject& object) {
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return;
    auto& r = rt->layout_;
    r.managed = true;
    r.anchorMin = rt->anchorMin;
    r.anchorMax = rt->anchorMax;
    r.anchoredPosition = rt->anchoredPosition;
    r.sizeDelta = rt->sizeDelta;
}

void warnIfMoved(SceneObject& group) {
    for (SceneObject* child : layoutChildren(group)) {
        auto* rt = child->getComponent<RectTransform>();
        // Reported once per rectangle, so code that moves a child every frame does not flood the
        // log.
        if (!rt || !movedByOthers(*rt) || rt->layout_.warned) continue;
        rt->layout_.warned = true;
        Log::error("'" + child->name() + "' is placed by the layout of '" + group.name() +
                     "': a change made to its rectangle elsewhere is undone");
    }
}

void arrangeAxis(SceneObject& object, Axis axis) {
    LayoutGroup* group = groupOf(object);
    if (!group) return;
    // Checked in the first pass, before `arrange` overwrites the foreign change and `record`
    // forgets it.
    if (axis == Axis::Horizontal) warnIfMoved(object);
    group->arrange(axis, sizeInUnits(object));
    // The group is arranged before its children are entered, because each child container reads
    // the size just given to it. Recording waits for the vertical pass, when both axes are final.
    // The descent ends at children that are not containers.
    for (SceneObject* child : layoutChildren(object)) {
        if (axis == Axis::Vertical) record(*child);
        arrangeAxis(*child, axis);
    }
}

// Sizes a tree's root to what it holds on an axis, when it asks for it.
void fitRoot(SceneObject& object, Axis axis) {
    ContentFitter* fitter = fitterOf(object);
    auto* rt = object.getComponent<RectTransform>();
    if (!fitter || !rt) return;
    const ContentFitter::Fit fit = axis == Axis::Horizontal ? fitter->horizontal : fitter->vertical;
    if (fit == ContentFitter::Fit::None) return;
    const AxisSizes sizes = layoutSizes(object, axis, axis == Axis::Vertical ? sizeInUnits(object).x : 0);
    float size = fit == ContentFitter::Fit::Minimum ? sizes.min : sizes.preferred;
    // sizeDelta is the size beyond the anchors' span of the parent.
    float span = 0;
    float parentSize = 0;
    if (const SceneObject* parent = object.parent()) {
        const UiFrame frame = uiFrame(*parent);
        const float k = frame.valid && frame.unitsToPixels > 0 ? frame.unitsToPixels : 1;
        parentSize = axis == Axis::Horizontal ? frame.rect.w / k : frame.rect.h / k;
        // Anchors from 0 to 1 under a parent 800 wide span 800, so content of 500 gives a
        // `sizeDelta` of -300. With `atLeastParent` the size becomes 800 and the `sizeDelta` 0.
        span = parentSize * (axis == Axis::Horizontal ? rt->anchorMax.x - rt->anchorMin.x : rt->anchorMax.y - rt->anchorMin.y);
    }
    if (fitter->atLeastParent) size = std::max(size, parentSize);
    (axis == Axis::Horizontal ? rt->sizeDelta.x : rt->sizeDelta.y) = size - span;
}

// The order is essential: the root is fitted on an axis before its children share that size, and
// both width steps finish before any height is measured.
void arrangeTree(SceneObject& root) {
    fitRoot(root, Axis::Horizontal);
    arrangeAxis(root, Axis::Horizontal);
    fitRoot(root, Axis::Vertical);
    arrangeAxis(root, Axis::Vertical);
}

template <class Visit>
void eachActive(SceneObject& object, Visit& visit) {
    // An inactive object hides its whole branch. Parents are visited before children, so an inner
    // tree is signed after the tree around it has settled its size.
    if (!object.activeSelf() || object.isDestroyed()) return;
    visit(object);
    for (SceneObject* child : object.children()) eachActive(*child, visit);
}

}  // namespace

void LayoutSystem::run() {
    std::unordered_set<const SceneObject*> seen;
    for (Canvas* canvas : rootCanvases(engine_)) {
        // Comes before the measuring, since converting pixels to canvas units depends on the
        // scale.
        canvas->updateScale();
        auto visit = [&](SceneObject& object) {
            if (!groupOf(object) && !fitterOf(object)) return;
            if (placedByParent(object)) return;
            Signature sig;
            const Vec2 size = sizeInUnits(object);
            sig.add(size);
            if (const auto* rt = object.getComponent<RectTransform>()) {
                sig.add(rt->anchorMin);
                sig.add(rt->anchorMax);
            }
            // The parent's size is signed too, so a resized screen or panel reaches trees that are
            // anchored or fitted to it.
            if (const SceneObject* parent = object.parent()) sig.add(sizeInUnits(*parent));
            signChild(object, sig);
            seen.insert(&object);
            auto [it, fresh] = signatures_.try_emplace(&object, 0);
            // A tree seen for the first time is arranged whatever its hash is.
            if (!fresh && it->second == sig.value) return;
            arrangeTree(object);
            ++arranged_;
            // Signed again after arranging: the sizes it wrote are its own.
            Signature after;
            after.add(sizeInUnits(object));
            if (const auto* rt = object.getComponent<RectTransform>()) {
                after.add(rt->anchorMin);
                after.add(rt->anchorMax);
            }
            if (const SceneObject* parent = object.parent()) after.add(sizeInUnits(*parent));
            signChild(object, after);
            // Storing the hash from before the arrangement would make the next run see the
            // layout's own writes as a change and arrange the tree once more.
            it->second = after.value;
        };
        eachActive(canvas->sceneObject(), visit);
    }
    // Trees not visited in this run are forgotten. One that is shown again is arranged afresh, and
    // a new object at a reused address does not inherit an old hash.
    std::erase_if(signatures_, [&](const auto& entry) { return !seen.contains(entry.first); });
}

void layoutNow(Engine& engine) {
    if (auto* layout = engine.system<LayoutSystem>()) {
        layout->run();
    } else {
        // A temporary system remembers no hashes, so it arranges every tree it finds.
        LayoutSystem(engine).run();
    }
}

}  // namespace Vellum::Platform
