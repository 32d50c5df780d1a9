/*
 * Keeps a skeleton and its animation state together: both are built from the same data, replaced
 * together and advanced in one step. Each advance updates the state, applies it to the skeleton
 * and then computes world transforms.
 */
#include "Platform/Skeleton/SkeletonFigure.hpp"

#include "Platform/Log.hpp"

#include <algorithm>

namespace Vellum::Platform {

void SkeletonFigure::build(const std::string& initialSkin) {
    if (!data_ || skeleton_) return;
    skeleton_ = std::make_unique<Skeleton>(data_);
    state_ = std::make_unique<AnimationState>(data_);
    applyInitialSkin(initialSkin);
}

// Compares with the name last applied here, not the skin now worn, so a skin set directly on the
// skeleton survives repeated calls.
void SkeletonFigure::applyInitialSkin(const std::string& initialSkin) {
    if (!skeleton_ || initialSkin.empty() || initialSkin == appliedSkin_) return;
    appliedSkin_ = initialSkin;
    skeleton_->SetSkin(initialSkin);
    skeleton_->SetSlotsToSetupPose();
}

void SkeletonFigure::awake(std::string_view component, const std::string& objectName, const std::string& initialSkin) {
    if (!data_) Log::error(std::string(component) + " on '" + objectName + "' has no skeleton data");
    build(initialSkin);
    applyInitialSkin(initialSkin);
}

void SkeletonFigure::replaceData(std::shared_ptr<const SkeletonData> data, const std::string& initialSkin,
                                 SkinOnNewData skin) {
    data_ = std::move(data);
    // The old pair must be moved out before build, which does nothing while skeleton_ is set.
    if (state_) retired_.push_back(std::move(state_));
    if (skeleton_) retiredSkeletons_.push_back(std::move(skeleton_));
    skeleton_.reset();
    state_.reset();
    // With KeepApplied the remembered name stays, so build skips that same skin on the new
    // skeleton.
    if (skin == SkinOnNewData::ApplyAgain) appliedSkin_.clear();
    build(initialSkin);
}

void SkeletonFigure::currentLook(std::string& skin, std::string& animation, bool& loop) const {
    if (skeleton_) skin = skeleton_->skinName();
    if (state_) {
        if (auto current = state_->GetCurrent(0)) {
            animation = current->animationName();
            loop = current->Loop();
        }
    }
}

void SkeletonFigure::advance(float seconds) {
    if (advancing_) return;
    // Destroying a busy state would pull it from under its running callback, so the retired ones
    // wait until none is busy.
    if (!retired_.empty() && std::none_of(retired_.begin(), retired_.end(), [](const auto& s) { return s->busy(); })) {
        retired_.clear();
        retiredSkeletons_.clear();
    }
    if (!valid()) return;
    advancing_ = true;
    state_->Update(seconds);
    advancing_ = false;
    // A callback may have replaced the data.
    if (!valid()) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

}  // namespace Vellum::Platform
