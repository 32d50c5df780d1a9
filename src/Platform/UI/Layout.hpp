#pragma once

#include "Platform/Component.hpp"
#include "Platform/EngineSystem.hpp"
#include "Platform/Math.hpp"
#include "Platform/UI/Text.hpp"

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace Vellum::Platform {

class Engine;
class SceneObject;

// Layout: containers that size and place their children, as game UI toolkits do it.
//
// A container (`BoxLayout`, `GridLayout`) places the active children that have a
// RectTransform; each child asks for a minimum, a preferred and a flexible size on each
// axis (its `LayoutElement`, else what it holds: a container's measure, a text's size,
// else the size it was built with). `ContentFitter` sizes an element to what it holds.
// The layout pass (`LayoutSystem`) measures bottom-up and arranges top-down, once for
// each tree that changed, before input and before drawing; it is the only writer of the
// rectangles it places (anchors, position and size), and a rectangle moved by anything
// else is put back, with one warning naming it.

struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    static constexpr Padding all(float p) { return {p, p, p, p}; }
    static constexpr Padding symmetric(float horizontal, float vertical) {
        return {horizontal, horizontal, vertical, vertical};
    }
};

enum class Axis { Horizontal, Vertical };

// A child's wishes; a negative value is unset (what the child holds decides).
class LayoutElement : public Component {
public:
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;  // a share of the space left over (0: none)
    float flexibleHeight = -1;
    bool ignoreLayout = false;  // placed by its own rectangle, not by the container

    LayoutElement& preferred(Vec2 size) {
        preferredWidth = size.x;
        preferredHeight = size.y;
        return *this;
    }
    LayoutElement& minimum(Vec2 size) {
        minWidth = size.x;
        minHeight = size.y;
        return *this;
    }
    LayoutElement& flexible(float width, float height) {
        flexibleWidth = width;
        flexibleHeight = height;
        return *this;
    }
};

// The sizes of an element on one axis.
struct AxisSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
    // A size the element was given (built with it, or a preferred size without a flexible
    // one): a box that stretches its children across leaves it as it is.
    bool fixed = false;
};

// The base of containers: padding and where the children sit when they leave room.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperCenter;

    // The container's own sizes on an axis, from its children's (`measure(child, axis)`).
    virtual AxisSizes measure(Axis axis, float crossSize) const = 0;
    // Places the children in a rectangle of `size` units; `across` is the pass: widths
    // first (Horizontal), then heights (Vertical).
    virtual void arrange(Axis axis, Vec2 size) = 0;
};

// Children in a row or a column, `spacing` apart. Along the axis each gets its preferred
// size, the room left over shared by their flexible sizes (and taken back down to their
// minimum when short of room); across it each fills the container when `stretchAcross`
// (the default; a child of a fixed size keeps it, a flexible one always fills) and
// otherwise takes its preferred size, placed by `childAlignment`.
class BoxLayout : public LayoutGroup {
public:
    Axis axis = Axis::Vertical;
    float spacing = 0;
    bool stretchAcross = true;

    AxisSizes measure(Axis axis, float crossSize) const override;
    void arrange(Axis axis, Vec2 size) override;
};

// Children in cells of `cellSize`, `columns` to a row (0: as many as the width holds),
// filled from the top left; the last row, when short, is centred (`centreLastRow`).
// With `shrinkToFit`, cells that need more room than the grid has shrink together, their
// contents scaled with them (the grid sets each child's scale), taking more to a row when
// that lets them stay larger; the grid then asks for no height of its own beyond its padding.
class GridLayout : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 0;
    bool centreLastRow = true;
    bool shrinkToFit = false;

    AxisSizes measure(Axis axis, float crossSize) const override;
    void arrange(Axis axis, Vec2 size) override;
    int columnsFor(float width) const;

    // How `count` cells sit in a grid of `size` units: per row, rows, and their scale (1
    // unless they shrink to fit).
    struct Fit {
        int perRow = 1;
        int rows = 0;
        float scale = 1;
    };
    Fit fitIn(Vec2 size, int count) const;
};

// Sizes its element to what the element holds, on the axes asked for.
class ContentFitter : public Component {
public:
    enum class Fit { None, Minimum, Preferred };
    Fit horizontal = Fit::None;
    Fit vertical = Fit::Preferred;
    // Never smaller than the parent on that axis (a scroll view's content fills its view).
    bool atLeastParent = false;
};

// The sizes of any element on one axis, as a container sees it (`crossSize`: the size it
// has across, for a text that wraps).
AxisSizes layoutSizes(const SceneObject& object, Axis axis, float crossSize);

// The layout pass over every canvas. It runs before input and again before drawing;
// a tree whose inputs did not change since it was last arranged is left alone.
class LayoutSystem : public EngineSystem {
public:
    explicit LayoutSystem(Engine& engine) : engine_(engine) {}
    void beginFrame() override { run(); }
    void endFrame() override { run(); }
    void run();
    // How many trees were arranged so far (each changed tree once a pass).
    int arrangedTrees() const { return arranged_; }

private:
    Engine& engine_;
    std::unordered_map<const SceneObject*, std::uint64_t> signatures_;
    int arranged_ = 0;
};

// Runs the layout pass now (a test or a tool that reads rectangles right after building a
// tree; an engine without presentation has no pass of its own).
void layoutNow(Engine& engine);

}  // namespace Vellum::Platform
