/*
 * Queues pointer, text and key input as it arrives and turns it into one steady picture per frame.
 * beginFrame runs the event source, hands over the pending text and keys, then replays the pointer
 * events on the tracked fingers and copies those into the touches that callers read. An event that
 * would hide a phase from the game is put back for the next frame. The Input functions read the
 * running engine's system and fall back to defaults without one.
 */
#include "Platform/Input/InputSystem.hpp"

#include "Platform/Engine.hpp"

#include <algorithm>

namespace Vellum::Platform {

// The match is exact and in lower case; for an unknown word `phase` keeps its old value.
bool parseTouchPhase(std::string_view word, TouchPhase& phase) {
    static constexpr std::pair<std::string_view, TouchPhase> names[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"cancelled", TouchPhase::Cancelled},
    };
    for (auto [name, value] : names) {
        if (name == word) {
            phase = value;
            return true;
        }
    }
    return false;
}

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Stationary: return "stationary";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "?";
}

void InputSystem::pointerDown(int finger, Vec2 position) { events_.push_back({Event::Kind::Down, finger, position}); }
void InputSystem::pointerMove(int finger, Vec2 position) { events_.push_back({Event::Kind::Move, finger, position}); }
void InputSystem::pointerUp(int finger, Vec2 position) { events_.push_back({Event::Kind::Up, finger, position}); }
void InputSystem::pointerCancel(int finger) { events_.push_back({Event::Kind::Cancel, finger, {}}); }
// A second injection before the next frame replaces the first.
void InputSystem::injectTouch(Touch touch) { injected_ = touch; }
void InputSystem::textTyped(std::string utf8) { pendingTyped_.push_back(std::move(utf8)); }
void InputSystem::textComposition(std::string utf8) { pendingComposition_ = std::move(utf8); }
void InputSystem::keyPressed(EditKey key) { pendingKeys_.push_back(key); }

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<std::size_t>(index)];
}

void InputSystem::beginFrame() {
    // The source runs first so that its events count in this very frame, and also once closed,
    // when what it delivered is dropped.
    if (source_) source_(*this);
    if (closed_) {
        events_.clear();
        fingers_.clear();
        touches_.clear();
        injected_.reset();
        pendingTyped_.clear();
        typed_.clear();
        pendingKeys_.clear();
        keys_.clear();
        pendingComposition_.reset();
        return;
    }
    typed_ = std::move(pendingTyped_);
    pendingTyped_.clear();
    keys_ = std::move(pendingKeys_);
    pendingKeys_.clear();
    // No pending value means no news, so the old composition stays; a pending empty string clears
    // it.
    if (pendingComposition_) {
        composition_ = std::move(*pendingComposition_);
        pendingComposition_.reset();
    }
    // Typed text ends the composition, even one that arrived in the same frame.
    if (!typed_.empty()) composition_.clear();

    touches_.clear();
    if (injected_) {
        Touch t = *injected_;
        injected_.reset();
        pointer_ = t.position;
        touches_.push_back(t);
        // Leaves events_ and fingers_ as they are, so the waiting pointer events are replayed in
        // the next frame without an injected touch.
        return;
    }

    // Fingers that lifted last frame are gone; the rest stand still unless an event moves them.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
    });
    for (auto& f : fingers_) {
        // Deltas are measured from here, so several moves in one frame add up to a single delta.
        f.previous = f.position;
        f.phase = TouchPhase::Stationary;
    }
    // Events put back keep their order. Down, Up, Down of one finger within a frame shows as
    // began, then ended, then began again over three frames.
    std::vector<Event> later;
    for (const Event& e : events_) {
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger; });
        switch (e.kind) {
            case Event::Kind::Down:
                if (it == fingers_.end()) {
                    fingers_.push_back({e.finger, e.position, e.position, TouchPhase::Began});
                } else {
                    later.push_back(e);  // the old touch must end first
                }
                break;
            case Event::Kind::Move:
                if (it == fingers_.end()) {
                    if (e.finger == 0) pointer_ = e.position;  // the mouse moving with no button down
                    break;
                }
                if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Cancelled) {
                    // The finger has already ended in this frame, so the move waits behind any new
                    // press that was put back.
                    later.push_back(e);
                    break;
                }
                if (e.position == it->position) break;  // no movement: the touch stays stationary
                it->position = e.position;
                // A finger that began in this frame stays Began though its position and delta
                // change.
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                break;
            case Event::Kind::Up:
            case Event::Kind::Cancel:
                // A release without a tracked press is dropped.
                if (it == fingers_.end()) break;
                if (it->phase == TouchPhase::Began) {
                    later.push_back(e);  // a touch shows as began for a whole frame before it ends
                    break;
                }
                // A cancel carries no position, so the finger keeps its last one.
                if (e.kind == Event::Kind::Up) it->position = e.position;
                it->phase = e.kind == Event::Kind::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
                break;
        }
    }
    events_ = std::move(later);
    for (const auto& f : fingers_) {
        touches_.push_back({f.id, f.position, f.position - f.previous, f.phase});
        // The other fingers are still tracked, just not reported, so their state is right when
        // multi-touch is turned on again.
        if (!multiTouchEnabled) break;
    }
    if (!touches_.empty()) pointer_ = touches_.front().position;
}

InputSystem* inputSystem() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->system<InputSystem>() : nullptr;
}

namespace Input {
int touchCount() {
    auto* input = inputSystem();
    if (!input || input->touchCount() == 0) return 0;
    // When the UI holds the first touch, the other fingers are hidden as well.
    return input->firstTouchHeldByUI() ? 0 : input->touchCount();
}
int anyTouchCount() {
    auto* input = inputSystem();
    return input ? input->touchCount() : 0;
}
Touch GetTouch(int index) {
    auto* input = inputSystem();
    // touchCount here is the filtered one above, so a touch held by the UI reads as a default
    // touch; a negative index passes this test and is caught by the system's own range check.
    return input && touchCount() > index ? input->GetTouch(index) : Touch{};
}
Vec2 mousePosition() {
    auto* input = inputSystem();
    return input ? input->mousePosition() : Vec2{};
}
bool multiTouchEnabled() {
    auto* input = inputSystem();
    return input ? input->multiTouchEnabled : true;
}
void setMultiTouchEnabled(bool enabled) {
    if (auto* input = inputSystem()) input->multiTouchEnabled = enabled;
}
}  // namespace Input

}  // namespace Vellum::Platform
