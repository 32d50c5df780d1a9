/*
 * Drives a body and its circle collider from the first touch, once per frame. A touch that begins
 * starts the tracking and one that ends stops it and switches the collider off; in between, the
 * body is sent to the finger's world position and the collider is switched according to the
 * finger's movement since the last tracked frame.
 */
#include "Cats/RubbingInput.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"

#include <cmath>

namespace Vellum {

using namespace Platform;

void RubbingInput::Start() {
    body_.reset(getComponent<Rigidbody2D>());
    collider_.reset(getComponent<CircleCollider2D>());
}

void RubbingInput::Update() {
    Camera* camera = Camera::main();
    if (!camera || Input::touchCount() == 0) return;
    const Touch touch = Input::GetTouch(0);
    const Vec2 p = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0}).xy();
    if (touch.phase == TouchPhase::Began) {
        isRubbing = true;
        // Starting from the touch point makes the first distance zero, so the jump from where an
        // earlier touch ended does not count as movement.
        previousPosition = p;
    }
    if (touch.phase == TouchPhase::Ended) {
        isRubbing = false;
        if (auto* collider = collider_.get()) collider->setEnabled(false);
    }
    if (!isRubbing) return;
    if (auto* body = body_.get()) body->MovePosition(p);
    const Vec2 moved = p - previousPosition;
    const float distance = std::sqrt(moved.x * moved.x + moved.y * moved.y);
    if (auto* collider = collider_.get()) collider->setEnabled(distance * engine().time().deltaTime() > minRubbingVelocity);
    previousPosition = p;
}

}  // namespace Vellum
