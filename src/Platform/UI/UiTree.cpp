/*
 * Walks the object trees under the root canvases, parents before children, and hands each active
 * object to a visitor with the frame, opacity, hit blocking and clip it inherits. Hit testing,
 * drawing, listing graphics and syncing world positions are visitors over this one walk, so they
 * agree on order, frames and masks. Each refreshes a canvas's scale before walking it. The
 * position sync also writes back: it can move a rectangle, and with it the frame its children are
 * placed in.
 */
#include "Platform/UI/UiTree.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Graphic.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Selectable.hpp"

#include <algorithm>
#include <unordered_map>

namespace Vellum::Platform {

std::vector<Canvas*> rootCanvases(const Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : engine.findObjectsOfType<Canvas>()) {
        if (!canvas->isActiveAndEnabled()) continue;
        const SceneObject* parent = canvas->sceneObject().parent();
        // A nested canvas is reached by walking the outer one; listing it here too would visit its
        // objects twice.
        if (parent && Canvas::of(*parent)) continue;
        roots.push_back(canvas);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

namespace {

// What an object hands down to its children. It is passed by value, so a change made for one
// branch does not reach its siblings.
struct Walk {
    UiFrame parentFrame;
    UiFrame frame;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    RectF clip;
};

RectF intersect(const RectF& a, const RectF& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

Walk enter(const SceneObject& object, Walk outer, bool root) {
    outer.parentFrame = outer.frame;
    outer.frame = root ? canvasFrame(*object.getComponent<Canvas>()) : childFrame(object, outer.frame);
    for (auto* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
        // parents starts from 1 again, so it gives 0.5, and it can take hits below a group whose
        // blocksRaycasts is off.
        if (group->ignoreParentGroups) {
            outer.alpha = 1;
            outer.blocks = true;
        }
        outer.alpha *= group->alpha;
        outer.blocks = outer.blocks && group->blocksRaycasts;
    }
    if (auto* mask = object.getComponent<RectMask2D>(); mask && mask->enabled()) {
        RectF rect = outer.frame.rect;
        // The mask clips its own object's graphics too, and nested masks narrow to their common
        // area.
        outer.clip = outer.clipped ? intersect(outer.clip, rect) : rect;
        outer.clipped = true;
    }
    return outer;
}

template <class Visit>
void walk(SceneObject& object, Walk state, Visit& visit, bool root = false) {
    if (!object.activeSelf() || object.isDestroyed()) return;
    state = enter(object, state, root);
    // The visitor gets the state by reference and runs before the children, so a frame it changes
    // is the one they are placed in.
    visit(object, state);
    for (auto* child : object.children()) walk(*child, state, visit);
}

template <class Visit>
void walkCanvas(Canvas& canvas, Visit& visit) {
    walk(canvas.sceneObject(), Walk{}, visit, true);
}

}  // namespace

SceneObject* raycastUI(const Engine& engine, Vec2 point) {
    SceneObject* hit = nullptr;
    for (Canvas* canvas : rootCanvases(engine)) {
        canvas->updateScale();
        auto visit = [&](SceneObject& object, Walk& state) {
            // Leaves out this object only: the walk still goes on to its children, where a group
            // with ignoreParentGroups can turn hits on again.
            if (!state.blocks) return;
            if (state.clipped && !state.clip.contains(point)) return;
            for (auto* graphic : object.getComponents<Graphic>()) {
                if (!graphic->enabled() || !graphic->raycastTarget) continue;
                if (state.frame.rect.contains(point)) {
                    // Later hits overwrite this one: what is drawn later lies on top, so the last
                    // one found wins.
                    hit = &object;
                    break;
                }
            }
        };
        walkCanvas(*canvas, visit);
    }
    return hit;
}

void drawCanvases(const Engine& engine, DrawList& list, float pixelScale) {
    std::unordered_map<const Graphic*, Color> tints;
    for (Selectable* selectable : engine.findObjectsOfType<Selectable>()) {
        if (Graphic* g = selectable->graphic()) tints[g] = selectable->stateTint();
    }
    for (Canvas* canvas : rootCanvases(engine)) {
        canvas->updateScale();
        SortKey key{canvas->sortingOrder, 0};
        auto visit = [&](SceneObject& object, Walk& state) {
            // Children are still walked, as a group that ignores its parents can be visible below
            // a transparent one.
            if (state.alpha <= 0) return;
            list.setClip(state.clipped ? &state.clip : nullptr);
            for (auto* graphic : object.getComponents<Graphic>()) {
                if (!graphic->enabled()) continue;
                UiDrawContext context{list, key, state.frame, state.alpha, pixelScale, {1, 1, 1, 1}};
                if (auto it = tints.find(graphic); it != tints.end()) context.tint = it->second;
                // A graphic that throws is logged, and the rest of the frame is still drawn.
                try {
                    graphic->drawUI(context);
                } catch (const std::exception& e) {
                    Log::error("Error drawing '" + object.name() + "': " + e.what());
                }
            }
        };
        walkCanvas(*canvas, visit);
        list.setClip(nullptr);
    }
}

void forEachGraphic(const Engine& engine, const std::function<void(const VisibleGraphic&)>& visitGraphic) {
    for (Canvas* canvas : rootCanvases(engine)) {
        canvas->updateScale();
        auto visit = [&](SceneObject& object, Walk& state) {
            for (auto* graphic : object.getComponents<Graphic>()) {
                if (!graphic->enabled()) continue;
                visitGraphic({graphic, state.frame, state.alpha, state.clipped, state.clip});
            }
        };
        walkCanvas(*canvas, visit);
    }
}

void syncUiWorldPositions(const Engine& engine) {
    Camera* camera = Camera::main();
    auto toWorld = [&](Vec2 screen) -> Vec3 {
        if (!camera) return {screen.x, screen.y, 0};
        return camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    };
    auto toScreen = [&](Vec3 world) -> Vec2 {
        if (!camera) return world.xy();
        return camera->WorldToScreenPoint(world).xy();
    };
    for (Canvas* canvas : rootCanvases(engine)) {
        canvas->updateScale();
        auto visit = [&](SceneObject& object, Walk& state) {
            auto* rt = object.getComponent<RectTransform>();
            if (!rt || !object.parent()) return;
            Transform& t = object.transform();
            if (!state.frame.valid) return;
            // The local position is compared, so a moved parent does not make its children look
            // moved. The first pass has nothing written to compare with and takes the layout's
            // position.
            if (rt->positionWritten_ && !rt->layoutManaged() && !(t.localPosition() == rt->writtenLocalPosition_)) {
                // The game moved the object itself: move the rectangle with it (and what it holds).
                // A rectangle a container places stays where the layout put it.
                const UiFrame& parent = state.parentFrame;
                float k = parent.valid && parent.unitsToPixels != 0 ? parent.unitsToPixels : 1;
                Vec2 wanted = toScreen(t.position());
                // Turns pixels back into canvas units: at k = 2, a move of 30 pixels adds 15 to
                // anchoredPosition.
                rt->anchoredPosition = rt->anchoredPosition + (wanted - state.frame.pivotPoint) / k;
                state.frame = childFrame(object, parent);
            }
            const UiFrame& frame = state.frame;
            Vec3 world = toWorld(frame.pivotPoint);
            world.z = t.position().z;
            t.setPosition(world);
            // Read back rather than computed, so the exact comparison on the next pass sees a
            // difference only if the transform was changed in between.
            rt->writtenLocalPosition_ = t.localPosition();
            rt->positionWritten_ = true;
        };
        walkCanvas(*canvas, visit);
    }
}

}  // namespace Vellum::Platform
