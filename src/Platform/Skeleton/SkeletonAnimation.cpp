/*
 * Connects a posed figure to a scene object: it starts the chosen animation, advances it with the
 * frame time, and draws and measures the result. The skeleton and its animation state live in
 * figure_ and may be absent, so valid() or a null check comes before their use. Skeleton pixels
 * are divided by pixelsPerUnit and then go through the object's transform to reach world space.
 */
#include "Platform/Skeleton/SkeletonAnimation.hpp"

#include "Platform/Engine.hpp"

#include <algorithm>

namespace Vellum::Platform {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : figure_(std::move(data)) {
    figure_.build(initialSkinName);
}

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderer(other),
      initialSkinName(other.initialSkinName),
      AnimationName(other.AnimationName),
      loop(other.loop),
      timeScale(other.timeScale),
      useGameTime(other.useGameTime),
      figure_(other.figure_) {
    // The copy starts as the original looks now: same skin, same animation on track 0.
    other.figure_.currentLook(initialSkinName, AnimationName, loop);
    figure_.build(initialSkinName);
}

SkeletonAnimation& SkeletonAnimation::AddToSceneObject(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                                       std::string_view skin) {
    auto& figure = object.addComponent<SkeletonAnimation>(std::move(data));
    // Skeleton() dereferences the figure's pointer, hence the valid() test.
    if (!skin.empty() && figure.valid()) figure.Skeleton().SetSkin(skin);
    return figure;
}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    figure_.replaceData(std::move(data), initialSkinName, SkeletonFigure::SkinOnNewData::KeepApplied);
}

void SkeletonAnimation::Awake() { figure_.awake("SkeletonAnimation", name(), initialSkinName); }

void SkeletonAnimation::Start() {
    figure_.applyInitialSkin(initialSkinName);
    if (!valid() || AnimationName.empty()) return;
    // An animation put on track 0 before Start is kept.
    if (!AnimationState().GetCurrent(0)) AnimationState().SetAnimation(0, AnimationName, loop);
    // A zero step poses the figure without moving time on.
    advance(0);
}

void SkeletonAnimation::Update() {
    if (!valid()) return;
    float dt = useGameTime ? engine().time().deltaTime() : engine().time().unscaledDeltaTime();
    advance(dt);
}

// Applies the component's timeScale, so callers pass unscaled seconds: 0.1 at a scale of 2
// advances the figure by 0.2.
void SkeletonAnimation::advance(float deltaSeconds) { figure_.advance(deltaSeconds * timeScale); }

Bounds2D SkeletonAnimation::localBounds() const {
    const Platform::Skeleton* skeleton = figure_.skeleton();
    if (!skeleton) return {};
    Vec2 lo, hi;
    if (!skeleton->bounds(lo, hi)) return {};
    // At 100 pixels per unit, a box from (-50, 0) to (50, 200) gives center (0, 1) and size (1,
    // 2). Attachments without a texture count here, though Draw skips them.
    float k = 1.0f / figure_.data()->pixelsPerUnit;
    return {(lo + hi) * (0.5f * k), (hi - lo) * k};
}

Bounds2D SkeletonAnimation::meshBounds() const {
    Bounds2D local = localBounds();
    if (local.size.x == 0 && local.size.y == 0) {
        Vec3 p = transform().position();
        return {{p.x, p.y}, {0, 0}};
    }
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    Vec2 mn = local.min(), mx = local.max();
    // All four corners are needed because rotation can make any of them the extreme: a 2 by 2 box
    // turned by 45 degrees becomes about 2.83 wide.
    for (Vec2 corner : {mn, Vec2{mx.x, mn.y}, mx, Vec2{mn.x, mx.y}}) {
        Vec3 w = transform().transformPoint(Vec3(corner));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

// Fits the pose of this moment only; call it again if the collider should follow a later pose.
BoxCollider2D& SkeletonAnimation::fitBoxCollider() {
    auto* box = getComponent<BoxCollider2D>();
    if (!box) box = &sceneObject().addComponent<BoxCollider2D>();
    Bounds2D b = localBounds();
    box->setSize(b.size);
    box->setOffset(b.center);
    return *box;
}

void SkeletonAnimation::Draw(DrawList& list) {
    const Platform::Skeleton* skeleton = figure_.skeleton();
    if (!skeleton) return;
    const float k = 1.0f / figure_.data()->pixelsPerUnit;
    const Transform& t = transform();
    SortKey key = sortKey();
    AttachmentGeometry g;
    for (const Slot& slot : skeleton->slots()) {
        const AttachmentData* a = slot.attachment;
        if (!a || !a->texture) continue;
        skeleton->geometry(slot, g);
        // Cleared per slot because the slot's indices count from its own first vertex.
        vertices_.clear();
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            Vec3 w = t.transformPoint(Vec3(g.positions[i] * k));
            vertices_.push_back({{w.x, w.y}, g.uvs[i], skeleton->color});
        }
        list.triangles(DrawSpace::World, key, a->texture, vertices_, g.indices);
    }
}

}  // namespace Vellum::Platform
