#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

namespace Vellum::Platform {
class BoxCollider2D;
}

namespace Vellum {

// Reads the first finger on the home cat: a touch that lifts within TickleToRubDelay is a
// tickle; one that stays past it and then moves is a rub, which puts the cat to sleep when
// it lasts RubbingDuration of real time and fails when the finger lifts sooner. Only posts
// events ("Cat Event", "Quest Event").
class CatDisplayInput : public Platform::Component {
public:
    float TickleToRubDelay = 0.33f;
    float RubbingDuration = 0.18f;
    float StationaryThreshold = 0.12f;

    // The cat's collider, handed over each time the cat display builds a renderer.
    Platform::Ref<Platform::BoxCollider2D> colliderBox2D;

    bool rubbing() const { return isRubbing; }
    bool countdownRunning() const { return rubbingTimerLock; }
    float tickleToRubDelayLeft() const { return _tickleToRubDelay; }

protected:
    void Awake() override;
    void Update() override;

private:
    void StartTickling();
    void StartRubbing();
    void CancelRubbing();
    Platform::Routine RubbingCountdown(float duration);

    float _stationaryThreshold = 0.12f;
    float _tickleToRubDelay = 0.33f;
    bool isRubbing = false;
    bool rubbingTimerLock = false;
    Platform::RoutineHandle _rubbingTimer;
};

}  // namespace Vellum
