#include "Platform/Skeleton/SkeletonAnimation.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <algorithm>

namespace Vellum::Platform {

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) { build(); }

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Renderer(other),
      initialSkinName(other.initialSkinName),
      AnimationName(other.AnimationName),
      loop(other.loop),
      timeScale(other.timeScale),
      useGameTime(other.useGameTime),
      data_(other.data_) {
    // The copy starts as the original looks now: same skin, same animation on track 0.
    if (other.skeleton_) initialSkinName = other.skeleton_->skinName();
    if (other.state_) {
        if (auto current = other.state_->GetCurrent(0)) {
            AnimationName = current->animationName();
            loop = current->Loop();
        }
    }
    build();
}

SkeletonAnimation& SkeletonAnimation::AddToSceneObject(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                                       std::string_view skin) {
    auto& figure = object.addComponent<SkeletonAnimation>(std::move(data));
    if (!skin.empty() && figure.valid()) figure.Skeleton().SetSkin(skin);
    return figure;
}

void SkeletonAnimation::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // This may be asked from one of the old state's own callbacks: the old figure
    // is let go later, once nothing of it runs.
    if (state_) retired_.push_back(std::move(state_));
    if (skeleton_) retiredSkeletons_.push_back(std::move(skeleton_));
    skeleton_.reset();
    state_.reset();
    build();
}

void SkeletonAnimation::build() {
    if (!data_ || skeleton_) return;
    skeleton_ = std::make_unique<Platform::Skeleton>(data_);
    state_ = std::make_unique<Platform::AnimationState>(data_);
    applyInitialSkin();
}

void SkeletonAnimation::applyInitialSkin() {
    if (!skeleton_ || initialSkinName.empty() || initialSkinName == appliedSkin_) return;
    appliedSkin_ = initialSkinName;
    skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
}

void SkeletonAnimation::Awake() {
    if (!data_) Log::error("SkeletonAnimation on '" + name() + "' has no skeleton data");
    build();
    applyInitialSkin();
}

void SkeletonAnimation::Start() {
    applyInitialSkin();
    if (!valid() || AnimationName.empty()) return;
    if (!state_->GetCurrent(0)) state_->SetAnimation(0, AnimationName, loop);
    advance(0);
}

void SkeletonAnimation::Update() {
    if (!valid()) return;
    float dt = useGameTime ? engine().time().deltaTime() : engine().time().unscaledDeltaTime();
    advance(dt);
}

void SkeletonAnimation::advance(float deltaSeconds) {
    if (advancing_) return;
    if (!retired_.empty() && std::none_of(retired_.begin(), retired_.end(), [](const auto& s) { return s->busy(); })) {
        retired_.clear();
        retiredSkeletons_.clear();
    }
    if (!valid()) return;
    advancing_ = true;
    state_->Update(deltaSeconds * timeScale);
    advancing_ = false;
    // A callback may have replaced the data.
    if (!valid()) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

Bounds2D SkeletonAnimation::localBounds() const {
    if (!skeleton_) return {};
    Vec2 lo, hi;
    if (!skeleton_->bounds(lo, hi)) return {};
    float k = 1.0f / data_->pixelsPerUnit;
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
    for (Vec2 corner : {mn, Vec2{mx.x, mn.y}, mx, Vec2{mn.x, mx.y}}) {
        Vec3 w = transform().transformPoint(Vec3(corner));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

BoxCollider2D& SkeletonAnimation::fitBoxCollider() {
    auto* box = getComponent<BoxCollider2D>();
    if (!box) box = &sceneObject().addComponent<BoxCollider2D>();
    Bounds2D b = localBounds();
    box->setSize(b.size);
    box->setOffset(b.center);
    return *box;
}

void SkeletonAnimation::Draw(DrawList& list) {
    if (!skeleton_) return;
    const float k = 1.0f / data_->pixelsPerUnit;
    const Transform& t = transform();
    SortKey key = sortKey();
    AttachmentGeometry g;
    for (const Slot& slot : skeleton_->slots()) {
        const AttachmentData* a = slot.attachment;
        if (!a || !a->texture) continue;
        skeleton_->geometry(slot, g);
        vertices_.clear();
        for (std::size_t i = 0; i < g.positions.size(); ++i) {
            Vec3 w = t.transformPoint(Vec3(g.positions[i] * k));
            vertices_.push_back({{w.x, w.y}, g.uvs[i], skeleton_->color});
        }
        list.triangles(DrawSpace::World, key, a->texture, vertices_, g.indices);
    }
}

}  // namespace Vellum::Platform
