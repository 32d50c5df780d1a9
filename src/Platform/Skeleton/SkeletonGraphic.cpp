#include "Platform/Skeleton/SkeletonGraphic.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <algorithm>

namespace Vellum::Platform {

SkeletonGraphic::SkeletonGraphic() { raycastTarget = false; }

SkeletonGraphic::SkeletonGraphic(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    raycastTarget = false;
    build();
}

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : Graphic(other),
      initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale),
      unscaledTime(other.unscaledTime),
      data_(other.data_) {
    if (other.skeleton_) initialSkinName = other.skeleton_->skinName();
    if (other.state_) {
        if (auto current = other.state_->GetCurrent(0)) {
            startingAnimation = current->animationName();
            startingLoop = current->Loop();
        }
    }
    build();
}

SkeletonGraphic& SkeletonGraphic::NewSkeletonGraphic(SceneObject& object, std::shared_ptr<const SkeletonData> data,
                                                     std::string_view initialSkin, std::string_view starting) {
    auto& graphic = object.addComponent<SkeletonGraphic>(std::move(data));
    graphic.initialSkinName = std::string(initialSkin);
    graphic.startingAnimation = std::string(starting);
    graphic.applyInitialSkin();
    if (graphic.valid() && !starting.empty()) graphic.state_->SetAnimation(0, starting, graphic.startingLoop);
    graphic.advance(0);
    return graphic;
}

void SkeletonGraphic::setSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // This may be asked from one of the old state's own callbacks: the old figure
    // is let go later, once nothing of it runs.
    if (state_) retired_.push_back(std::move(state_));
    if (skeleton_) retiredSkeletons_.push_back(std::move(skeleton_));
    skeleton_.reset();
    state_.reset();
    appliedSkin_.clear();
    build();
}

void SkeletonGraphic::build() {
    if (!data_ || skeleton_) return;
    skeleton_ = std::make_unique<Platform::Skeleton>(data_);
    state_ = std::make_unique<Platform::AnimationState>(data_);
    applyInitialSkin();
}

void SkeletonGraphic::applyInitialSkin() {
    if (!skeleton_ || initialSkinName.empty() || initialSkinName == appliedSkin_) return;
    appliedSkin_ = initialSkinName;
    skeleton_->SetSkin(initialSkinName);
    skeleton_->SetSlotsToSetupPose();
}

void SkeletonGraphic::Awake() {
    if (!data_) Log::error("SkeletonGraphic on '" + name() + "' has no skeleton data");
    build();
    applyInitialSkin();
}

void SkeletonGraphic::Start() {
    applyInitialSkin();
    if (valid() && !startingAnimation.empty() && !state_->GetCurrent(0)) {
        state_->SetAnimation(0, startingAnimation, startingLoop);
    }
    advance(0);
}

void SkeletonGraphic::Update() {
    advance(unscaledTime ? engine().time().unscaledDeltaTime() : engine().time().deltaTime());
}

void SkeletonGraphic::advance(float deltaSeconds) {
    if (advancing_) return;
    if (!retired_.empty() && std::none_of(retired_.begin(), retired_.end(), [](const auto& s) { return s->busy(); })) {
        retired_.clear();
        retiredSkeletons_.clear();
    }
    if (!valid()) return;
    advancing_ = true;
    state_->Update(deltaSeconds * timeScale);
    advancing_ = false;
    if (!valid()) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::drawUI(UiDrawContext& context) {
    if (!skeleton_ || !context.frame.valid) return;
    const Vec2 origin = context.frame.pivotPoint;
    const float k = context.frame.unitsToPixels;
    Color c = skeleton_->color;
    Color tint{color.r * c.r * context.tint.r, color.g * c.g * context.tint.g, color.b * c.b * context.tint.b,
               color.a * c.a * context.tint.a * context.alpha};
    AttachmentGeometry g;
    std::vector<Vertex> vertices;
    for (const Slot& slot : skeleton_->slots()) {
        const AttachmentData* a = slot.attachment;
        if (!a || !a->texture) continue;
        skeleton_->geometry(slot, g);
        vertices.clear();
        for (std::size_t i = 0; i < g.positions.size(); ++i) vertices.push_back({origin + g.positions[i] * k, g.uvs[i], tint});
        context.list.triangles(DrawSpace::Screen, context.key, a->texture, vertices, g.indices);
    }
}

}  // namespace Vellum::Platform
