#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class SkeletonAnimation;
class AnimationState;
class TrackEntry;
}  // namespace Vellum::Platform

// Turns "Cat Event"s into the home cat's animations on track 0: a pet that plays to its
// end falls asleep, the other one-shot actions fall back to idle.
class CatDisplayAnimation : public Vellum::Platform::Component {
public:
    void setToAnimation(int _catAction);
    void onCatEventFired(Vellum::EventArgs& args);
    void OnRiggingAnimationComplete(Vellum::Platform::TrackEntry& trackEntry);
    void OnRiggingAnimationStart(Vellum::Platform::TrackEntry&) {}
    void OnRiggingAnimationInterrupt(Vellum::Platform::TrackEntry&) {}
    void OnRiggingAnimationEnd(Vellum::Platform::TrackEntry&) {}
    void OnRiggingAnimationDispose(Vellum::Platform::TrackEntry&) {}

    // The animation on track 0 now ("" with none).
    std::string currentAnimation() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void hookAnimationState();

    Vellum::Platform::Ref<Vellum::Platform::SkeletonAnimation> skeletonAnimation_;
    bool listening_ = false;
    bool hooked_ = false;
};
