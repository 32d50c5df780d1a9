/*
 * Turns touches on the building into tap events and plays the sounds its animation asks for.
 * Update posts the event and AdventureManager counts it; the two share the collider, whose enabled
 * state decides whether touches are looked at.
 */
#include "Adventure/AdventureTapController.hpp"

#include "Adventure/AdventureManager.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Physics/Collider2D.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

void AdventureTapController::Awake() {
    _collider.reset(getComponent<Collider2D>());
    // Closed until a run opens it, so touches before the first run post nothing.
    if (auto* c = collider()) c->setEnabled(false);
}

Collider2D* AdventureTapController::collider() const { return _collider.get(); }

void AdventureTapController::Update() {
    auto* c = collider();
    if (!c || !c->isActiveAndEnabled()) return;
    auto* input = engine().system<InputSystem>();
    Camera* camera = Camera::main();
    if (!input || !camera || input->touchCount() < 1) return;
    const Touch touch = input->GetTouch(0);
    // Only the start of a touch counts, so a finger held down is one tap.
    if (touch.phase != TouchPhase::Began) return;
    const Vec3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    if (c->OverlapPoint({world.x, world.y})) NotificationCenter::NotifyEvent(Events::TappedBuilding);
}

void AdventureTapController::unlockTapping() {
    // The animation may ask for this after the last tap; opening then would let in touches the run
    // no longer counts.
    if (adventure && !adventure->acceptsTaps()) return;
    if (auto* c = collider()) c->setEnabled(true);
}

void AdventureTapController::HouseUpSFX() {
    if (HouseUp) HouseUp->Play();
}

void AdventureTapController::HouseShakingSFX() {
    if (HouseShaking) HouseShaking->Play();
}

void AdventureTapController::HouseDownSFX() {
    if (HouseDown) HouseDown->Play();
}

// Names come from the animation's events; an unknown one is ignored.
void AdventureTapController::OnAnimationEvent(const std::string& eventName) {
    if (eventName == "unlockTapping") {
        unlockTapping();
    } else if (eventName == "HouseUpSFX") {
        HouseUpSFX();
    } else if (eventName == "HouseShakingSFX") {
        HouseShakingSFX();
    } else if (eventName == "HouseDownSFX") {
        HouseDownSFX();
    }
}
