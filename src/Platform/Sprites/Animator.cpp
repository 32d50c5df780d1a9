/*
 * Moves one current state along its clock and turns the time passed into events, state changes and
 * a pose. Each step runs in a fixed order: the clock moves, the events passed are raised, the
 * transitions are tried, then the pose is written. Handlers of an event may therefore set
 * parameters or call Play and see the effect in the same step. Positions, scales and rotations are
 * worked out from a rest pose captured once, so movement never adds up from frame to frame.
 */
#include "Platform/Sprites/Animator.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/TypeName.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

namespace {
// Needs at least one key, with the keys in order of time. Outside them the nearest end key holds;
// between two it blends in a straight line: with y 0 at time 0 and y -30 at 0.5, t = 0.25 gives f
// = 0.5 and y = -15. The two early returns make sure that upper_bound finds a key with another
// before it.
AnimatorKey sample(const std::vector<AnimatorKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimatorKey& k) { return v < k.time; });
    const AnimatorKey& hi = *next;
    const AnimatorKey& lo = *(next - 1);
    float span = hi.time - lo.time;
    float f = span > 0 ? (t - lo.time) / span : 1;
    return {t, lo.x + (hi.x - lo.x) * f, lo.y + (hi.y - lo.y) * f};
}
}  // namespace

// Settings and booleans carry over; the current state, pending triggers and rest pose do not, so a
// copy starts at the entry state and captures its own rest pose.
Animator::Animator(const Animator& other)
    : Component(other),
      runtimeAnimatorController(other.runtimeAnimatorController),
      speed(other.speed),
      useUnscaledTime(other.useUnscaledTime),
      bools_(other.bools_) {}

void Animator::OnEnable() { ensureStarted(); }

void Animator::ensureStarted() {
    // Without a controller started_ stays false, so one assigned later still gets its start.
    if (started_ || !runtimeAnimatorController) return;
    started_ = true;
    for (const auto& p : runtimeAnimatorController->parameters) {
        // Values already set, by SetBool before the start or by copying, win over the defaults.
        if (!p.isTrigger && !bools_.count(p.name)) bools_[p.name] = p.defaultValue;
    }
    if (const auto* entry = runtimeAnimatorController->findState(runtimeAnimatorController->entry)) enter(*entry, 0);
}

void Animator::SetBool(std::string_view name, bool value) {
    const auto* c = runtimeAnimatorController.get();
    const AnimatorParameter* p = c ? c->findParameter(name) : nullptr;
    if (!p || p->isTrigger) {
        Log::error("Animator on '" + this->name() + "' has no boolean parameter \"" + std::string(name) + "\"");
        return;
    }
    bools_[std::string(name)] = value;
}

// Before the start no defaults have been filled in, so this falls back to the controller's.
// Unknown names and triggers read as false without a log line.
bool Animator::GetBool(std::string_view name) const {
    auto it = bools_.find(name);
    if (it != bools_.end()) return it->second;
    const auto* c = runtimeAnimatorController.get();
    const AnimatorParameter* p = c ? c->findParameter(name) : nullptr;
    return p && !p->isTrigger && p->defaultValue;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger removes it.
void Animator::SetTrigger(std::string_view name) {
    const auto* c = runtimeAnimatorController.get();
    const AnimatorParameter* p = c ? c->findParameter(name) : nullptr;
    if (!p || !p->isTrigger) {
        Log::error("Animator on '" + this->name() + "' has no trigger \"" + std::string(name) + "\"");
        return;
    }
    triggers_[std::string(name)] = true;
}

void Animator::ResetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }

void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    // Starting first keeps a later ensureStarted from replacing the state chosen here with the
    // entry state.
    ensureStarted();
    const auto* c = runtimeAnimatorController.get();
    const AnimatorStateData* state = c ? c->findState(stateName) : nullptr;
    if (!state) {
        Log::error("Animator on '" + name() + "' has no state \"" + std::string(stateName) + "\"");
        return;
    }
    enter(*state, normalizedTime);
    applyPose();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int) const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name;
    info.length = current_->length;
    info.loop = current_->loop;
    info.normalizedTime = time_ / current_->length;
    return info;
}

std::string Animator::currentStateName() const { return current_ ? current_->name : std::string(); }

// Keeps a pointer to the state, not a copy, so the controller and its list of states must stay in
// place while it plays. Setting previousTime_ as well keeps a jump from counting as time passed:
// Play at 0.5 into a 2 second state sets both to 1.
void Animator::enter(const AnimatorStateData& state, float normalizedTime) {
    current_ = &state;
    time_ = normalizedTime * state.length;
    previousTime_ = time_;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
    if (t.exitTime >= 0 && current_) {
        const float length = current_->length;
        if (current_->loop && t.exitTime <= 1) {
            // On a loop the exit time comes round once per play: it must pass during this step.
            float prev = previousTime_ / length - t.exitTime;
            float now = time_ / length - t.exitTime;
            // The floor rises only when the exit time is crossed. With length 2 and exit time 0.5,
            // a step from 0.9 to 1.1 s goes from -0.05 to 0.05, floors -1 and 0, and passes. Exit
            // times above 1 take the branch below and wait for that many plays.
            if (std::floor(now) <= std::floor(prev)) return false;
        } else if (time_ / length < t.exitTime) {
            return false;
        }
    }
    for (const auto& c : t.conditions) {
        const AnimatorParameter* p = runtimeAnimatorController->findParameter(c.parameter);
        // A condition on an unknown parameter blocks its transition.
        if (!p) return false;
        if (p->isTrigger) {
            auto it = triggers_.find(c.parameter);
            if (it == triggers_.end() || !it->second) return false;
        } else if (GetBool(c.parameter) != c.value) {
            return false;
        }
    }
    return true;
}

// Makes at most one change per step: any-state transitions come first, then those of the current
// state, each in the controller's order, and last the state's own "next".
void Animator::evaluate() {
    const auto& c = *runtimeAnimatorController;
    auto take = [&](const AnimatorTransition& t) {
        for (const auto& cond : t.conditions) {
            const AnimatorParameter* p = c.findParameter(cond.parameter);
            // Taking a transition uses up its triggers, so one SetTrigger does not fire it again.
            if (p && p->isTrigger) triggers_.erase(cond.parameter);
        }
        if (const auto* to = c.findState(t.to)) enter(*to, 0);
    };
    for (const auto& t : c.transitions) {
        // An any-state transition does not re-enter the state it leads to.
        if (t.from == "Any" && current_ && current_->name != t.to && conditionsHold(t)) {
            take(t);
            return;
        }
    }
    for (const auto& t : c.transitions) {
        if (current_ && t.from == current_->name && conditionsHold(t)) {
            take(t);
            return;
        }
    }
    if (current_ && !current_->loop && !current_->next.empty() && time_ >= current_->length) {
        if (const auto* next = c.findState(current_->next)) enter(*next, 0);
    }
}

void Animator::raiseEvents(float from, float to) {
    if (!current_ || current_->events.empty() || to <= from) return;
    const float length = current_->length;
    // Names are gathered before any handler runs, because a handler may call Play and change
    // current_ during the loop.
    std::vector<std::string> passed;
    // Normalised times within plays: every play crossed in (from, to].
    auto first = static_cast<long long>(std::floor(from / length));
    auto last = static_cast<long long>(std::floor(to / length));
    // A state that does not loop has only play 0, so its events are not raised again while it
    // rests at its end.
    if (!current_->loop) last = std::min<long long>(last, 0), first = std::min<long long>(first, 0);
    for (long long play = first; play <= last && play - first < 100; ++play) {
        for (const auto& e : current_->events) {
            float at = (static_cast<float>(play) + e.time) * length;
            // The range leaves out its start so that an event on the border of two steps is raised
            // once; an event at time 0 needs the exception to be heard on the first step. On a 2
            // second loop, a step from 1.9 to 2.1 raises the time 0 event of play 1, at 2.0.
            bool inRange = (from == 0 && at == 0) ? true : (at > from && at <= to);
            if (inRange) passed.push_back(e.name);
        }
    }
    for (const auto& name : passed) {
        AnimationEvent(name);
        // Handlers may add or destroy components, so the receivers are listed first and each
        // reference is checked again just before its call.
        std::vector<Ref<Component>> receivers;
        for (const auto& comp : sceneObject().components()) {
            if (comp && !comp->isDestroyed() && dynamic_cast<AnimationEventReceiver*>(comp.get())) receivers.emplace_back(comp.get());
        }
        for (auto& ref : receivers) {
            Component* comp = ref.get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            try {
                dynamic_cast<AnimationEventReceiver*>(comp)->OnAnimationEvent(name);
            } catch (const std::exception& ex) {
                Log::error("Error in " + typeName(*comp) + ".OnAnimationEvent on '" + comp->name() + "': " + ex.what());
            }
        }
    }
}

void Animator::advance(float seconds) {
    ensureStarted();
    if (!current_) return;
    const AnimatorStateData* state = current_;
    float before = time_;
    previousTime_ = time_;
    time_ += std::max(0.0f, seconds) * speed * state->speed;
    // Events come before evaluate, so one at the very end of a state is raised before "next"
    // leaves that state.
    raiseEvents(before, time_);
    evaluate();
    applyPose();
}

Vec2 Animator::restPosition() const {
    if (restCaptured_) return restPosition_;
    if (auto* rect = getComponent<RectTransform>()) return rect->anchoredPosition;
    return transform().localPosition().xy();
}

void Animator::setRestPosition(Vec2 position) {
    // Scale and rotation must be captured here too: once restCaptured_ is set, applyPose skips its
    // own capture and would use the default scale and rotation.
    if (!restCaptured_) {
        restScale_ = transform().localScale();
        restRotation_ = transform().localRotation();
        restCaptured_ = true;
    }
    restPosition_ = position;
    if (auto* rect = getComponent<RectTransform>()) {
        // Written directly because applyPose returns early when there is no current state or no
        // movement.
        rect->anchoredPosition = position;
    } else {
        const Vec3 p = transform().localPosition();
        transform().setLocalPosition({position.x, position.y, p.z});
    }
    applyPose();
}

void Animator::Update() {
    advance(useUnscaledTime ? engine().time().unscaledDeltaTime() : engine().time().deltaTime());
}

void Animator::applyPose() {
    if (!current_) return;
    bool anyTracks = false;
    // Looks at all states, not just the current one: a state without tracks must still return the
    // object to rest after one that moved it, while a controller with no movement at all leaves
    // the transform alone.
    for (const auto& s : runtimeAnimatorController->states) {
        anyTracks = anyTracks || !s.position.empty() || !s.scale.empty() || !s.rotation.empty();
    }
    if (!anyTracks) return;
    auto* rect = getComponent<RectTransform>();
    Transform& t = transform();
    if (!restCaptured_) {
        restCaptured_ = true;
        restPosition_ = rect ? rect->anchoredPosition : t.localPosition().xy();
        restScale_ = t.localScale();
        restRotation_ = t.localRotation();
    }
    float n = time_ / current_->length;
    // A loop keeps the fraction of the play, 2.25 becoming 0.25; otherwise the pose holds at 1.
    float local = current_->loop ? n - std::floor(n) : std::min(n, 1.0f);
    Vec2 offset{};
    if (!current_->position.empty()) {
        AnimatorKey k = sample(current_->position, local);
        offset = {k.x, k.y};
    }
    if (rect) {
        rect->anchoredPosition = restPosition_ + offset;
    } else {
        Vec3 p = t.localPosition();
        t.setLocalPosition({restPosition_.x + offset.x, restPosition_.y + offset.y, p.z});
    }
    Vec3 scale = restScale_;
    if (!current_->scale.empty()) {
        AnimatorKey k = sample(current_->scale, local);
        // Scale keys multiply the rest scale, while position and rotation keys are added to the
        // rest values.
        scale = {restScale_.x * k.x, restScale_.y * k.y, restScale_.z};
    }
    t.setLocalScale(scale);
    float rotation = restRotation_;
    if (!current_->rotation.empty()) rotation += sample(current_->rotation, local).x;
    t.setLocalRotation(rotation);
}

}  // namespace Vellum::Platform
