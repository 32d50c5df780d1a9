/*
 * Drives track 0 of the skeleton from two sides: event texts map to an action, and the completion
 * of an animation picks the next one. Both end in setToAnimation, which skips actions without an
 * animation name, a skeleton that is not ready and an animation that is already playing. Awake and
 * Start both try to hook the skeleton's state, while the notification listener is attached in
 * Start and detached in OnDestroy.
 */
#include "Cats/CatDisplayAnimation.hpp"

#include "Cats/CatAction/CatActions.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Skeleton/AnimationState.hpp"
#include "Platform/Skeleton/SkeletonAnimation.hpp"

#include <string>

using Vellum::CatAction::CatActions;
using Vellum::EventArgs;
using Vellum::EventCallback;
using Vellum::NotificationCenter;
using namespace Vellum::Platform;

namespace {

// AttachListener and DetachListener are each given a binding built here, so both name the same
// method and object.
EventCallback catEventCallback(CatDisplayAnimation* self) {
    return EventCallback::Bind<&CatDisplayAnimation::onCatEventFired>(self);
}

}  // namespace

void CatDisplayAnimation::Awake() { hookAnimationState(); }

void CatDisplayAnimation::hookAnimationState() {
    // If the state does not exist yet in Awake, Start tries again, and the flag keeps the handlers
    // from being added twice.
    if (hooked_) return;
    skeletonAnimation_.reset(getComponent<SkeletonAnimation>());
    auto* animation = skeletonAnimation_.get();
    auto* state = animation ? animation->stateOrNull() : nullptr;
    if (!state) return;
    hooked_ = true;
    // The state lives with the skeleton component on this object, so these go with it.
    Ref<CatDisplayAnimation> self(this);
    state->Start += [self](TrackEntry& e) { if (self) self->OnRiggingAnimationStart(e); };
    state->Interrupt += [self](TrackEntry& e) { if (self) self->OnRiggingAnimationInterrupt(e); };
    state->End += [self](TrackEntry& e) { if (self) self->OnRiggingAnimationEnd(e); };
    state->Dispose += [self](TrackEntry& e) { if (self) self->OnRiggingAnimationDispose(e); };
    state->Complete += [self](TrackEntry& e) { if (self) self->OnRiggingAnimationComplete(e); };
}

void CatDisplayAnimation::Start() {
    hookAnimationState();
    setToAnimation(CatActions::Idle);
    NotificationCenter::AttachListener(Vellum::Events::CatEvent, catEventCallback(this));
    listening_ = true;
}

void CatDisplayAnimation::OnDestroy() {
    // The flag is set in Start, so an object destroyed before that has nothing to detach.
    if (listening_) NotificationCenter::DetachListener(Vellum::Events::CatEvent, catEventCallback(this));
    listening_ = false;
}

std::string CatDisplayAnimation::currentAnimation() const {
    auto* animation = skeletonAnimation_.get();
    auto* state = animation ? animation->stateOrNull() : nullptr;
    return state ? state->currentName(0) : std::string();
}

void CatDisplayAnimation::setToAnimation(int _catAction) {
    const std::string_view name = CatActions::animationOf(_catAction);
    if (name.empty()) return;
    const std::string playing = currentAnimation();
    // The wake-up check uses the name read before the switch; after SetAnimation the sleep would
    // no longer be seen.
    if (_catAction == CatActions::Tickle && playing == CatActions::animationOf(CatActions::Sleep)) {
        NotificationCenter::NotifyEvent(EventArgs(Vellum::Events::QuestEvent, std::string("Cat Wake Up")));
    }
    auto* animation = skeletonAnimation_.get();
    if (!animation || !animation->enabled() || !animation->stateOrNull()) return;
    if (playing == name) return;  // a running action is not restarted
    animation->AnimationState().SetAnimation(0, name, CatActions::loops(_catAction));
}

void CatDisplayAnimation::onCatEventFired(EventArgs& args) {
    const std::string* text = args.text();
    if (!text) return;
    // -1 means no known text, so the CatActions values used here must not be negative.
    int action = -1;
    if (*text == "Tickled") action = CatActions::Tickle;
    else if (*text == "Petting") action = CatActions::Pet;
    else if (*text == "Rubbed") action = CatActions::Sleep;
    else if (*text == "Rubbing Failed") action = CatActions::PetFailed;
    else if (*text == "Giving Gift") action = CatActions::Happy;
    if (action >= 0) setToAnimation(action);
}

void CatDisplayAnimation::OnRiggingAnimationComplete(TrackEntry& trackEntry) {
    const std::string& name = trackEntry.animationName();
    // A finished Idle or Sleep starts nothing, otherwise a sleeping cat would turn to idle when
    // its animation completes.
    if (name == CatActions::animationOf(CatActions::Pet)) {
        setToAnimation(CatActions::Sleep);
    } else if (name != CatActions::animationOf(CatActions::Idle) && name != CatActions::animationOf(CatActions::Sleep)) {
        setToAnimation(CatActions::Idle);
    }
}
