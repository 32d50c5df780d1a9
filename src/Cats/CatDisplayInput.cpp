/*
 * Polls the first finger each frame and turns its time over the cat into posted events. Update
 * runs down one delay and, by what is left of it, picks the tickle or the rub; a rub then hands
 * over to a timed routine. Two flags link them: isRubbing lasts until the lift is handled,
 * rubbingTimerLock only while the countdown runs.
 */
#include "Cats/CatDisplayInput.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"

#include <string>

namespace Vellum {

using namespace Platform;

namespace {

void post(const char* eventName, const char* payload) {
    NotificationCenter::NotifyEvent(EventArgs(eventName, std::string(payload)));
}

}  // namespace

void CatDisplayInput::Awake() {
    _stationaryThreshold = StationaryThreshold;
    _tickleToRubDelay = TickleToRubDelay;
}

void CatDisplayInput::Update() {
    auto* collider = colliderBox2D.get();
    if (!collider || Input::touchCount() == 0) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const Touch touch = Input::GetTouch(0);
    const Vec2 pointer = Input::mousePosition();
    const Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
    // Frames with the finger off the collider stop here, so the delay counts only time spent over
    // the cat.
    if (!collider->OverlapPoint(world.xy())) return;
    // A touch the UI holds (it began on a panel or a button) never reaches here: the input
    // shorthands leave it out for its whole life.

    if (_tickleToRubDelay <= 0 && touch.phase == TouchPhase::Moved && !isRubbing) StartRubbing();
    if (touch.phase == TouchPhase::Ended) {
        // With 0.33 s and frames of 0.02 s, the delay is used up after 17 frames; a later lift
        // that never became a rub posts nothing.
        if (_tickleToRubDelay > 0) {
            StartTickling();
        } else if (isRubbing) {
            CancelRubbing();
        }
        _tickleToRubDelay = TickleToRubDelay;
        _stationaryThreshold = StationaryThreshold;
    }
    _tickleToRubDelay -= engine().time().deltaTime();
}

void CatDisplayInput::StartTickling() {
    Log::info("Tickled Cat.");
    post(Events::CatEvent, "Tickled");
    post(Events::QuestEvent, "Cat Tickled");
}

void CatDisplayInput::StartRubbing() {
    Log::info("Rubbing Cat.");
    // Stays set after the countdown ends, so further movement of the same finger cannot start a
    // second rub.
    isRubbing = true;
    if (rubbingTimerLock) return;
    post(Events::CatEvent, "Petting");
    _rubbingTimer = StartRoutine(RubbingCountdown(RubbingDuration));
}

Routine CatDisplayInput::RubbingCountdown(float duration) {
    rubbingTimerLock = true;
    co_await WaitForSecondsRealtime{duration};
    rubbingTimerLock = false;
    post(Events::CatEvent, "Rubbed");
    post(Events::QuestEvent, "Cat Sleeping");
    Log::info("Cat sleeping.");
}

void CatDisplayInput::CancelRubbing() {
    isRubbing = false;
    StopRoutine(_rubbingTimer);
    // A finished countdown has already cleared the lock. One stopped midway never gets to, so it
    // is released below; otherwise the next StartRubbing would return before posting "Petting".
    if (!rubbingTimerLock) {
        Log::info("Rubbing Cat Canceled (Success).");
        return;
    }
    Log::info("Rubbing Cat Canceled (Failed).");
    post(Events::CatEvent, "Rubbing Failed");
    rubbingTimerLock = false;
}

}  // namespace Vellum
