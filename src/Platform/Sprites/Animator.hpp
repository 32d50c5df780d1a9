#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/Skeleton/Signal.hpp"
#include "Platform/Sprites/AnimatorController.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vellum::Platform {

struct AnimatorStateInfo {
    std::string name;
    // Plays of the state so far: 0 at its start, 1 when it has played once; a
    // looping state goes on counting (2 after two plays, and so on).
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Components on the animator's object that implement this hear the named
// events of the states as they pass.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& eventName) = 0;
};

// Plays an AnimatorController on its object: one current state advancing on
// game time, transitions on boolean and trigger parameters, and the state's
// movement applied to the object (to its RectTransform's anchored position for
// a UI element, else to its local position).
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller)
        : runtimeAnimatorController(std::move(controller)) {}
    Animator(const Animator& other);

    std::shared_ptr<const AnimatorController> runtimeAnimatorController;
    float speed = 1;
    bool useUnscaledTime = false;

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Jumps to a state (from `normalizedTime` into it); an unknown state is an error in the log.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Layer 0 is the only layer.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string currentStateName() const;

    // The place the states' movement is applied around (a UI element's anchored position, else
    // the local position): taken from the object when the first movement plays, or set here to
    // move the whole gesture elsewhere.
    Vec2 restPosition() const;
    void setRestPosition(Vec2 position);

    // Advances by `seconds` (the component does it every frame).
    void advance(float seconds);

    Signal<const std::string&> AnimationEvent;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void ensureStarted();
    bool conditionsHold(const AnimatorTransition& t) const;
    void enter(const AnimatorStateData& state, float normalizedTime);
    void evaluate();
    void applyPose();
    void raiseEvents(float from, float to);

    const AnimatorStateData* current_ = nullptr;
    float time_ = 0;  // seconds into the current state
    float previousTime_ = 0;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, bool, std::less<>> triggers_;
    bool started_ = false;
    bool restCaptured_ = false;
    Vec2 restPosition_{};
    Vec3 restScale_{1, 1, 1};
    float restRotation_ = 0;
};

}  // namespace Vellum::Platform
