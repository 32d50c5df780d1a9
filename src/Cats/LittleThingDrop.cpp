/*
 * Carries a dropped item from its first jump to its collection. Start throws it upward, and
 * touching the drop field starts a short countdown that freezes the body where it is. Update then
 * waits for a touch while the sleeping body overlaps the catcher, posts the events and starts a
 * curved flight to the cookie indicator, which ends by destroying the object. The sleeping state
 * links the steps: collection does not begin while the body is awake.
 */
#include "Cats/LittleThingDrop.hpp"

#include "Framework/NotificationCenter.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Platform/Render/Screen.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/UI/RectTransform.hpp"

#include <algorithm>
#include <sstream>
#include <string>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

// Where an object shows, in world units: a UI element by its rectangle's centre seen
// through the main camera, a world object by its position.
Vec3 worldPositionOf(const SceneObject& object) {
    // A UI element without a valid frame, or with no main camera, falls through to its transform
    // position.
    if (object.getComponent<RectTransform>()) {
        UiFrame frame = uiFrame(object);
        if (Camera* camera = Camera::main(); frame.valid && camera) {
            const Vec2 centre = frame.rect.center();
            return camera->ScreenToWorldPoint({centre.x, centre.y, 0});
        }
    }
    return object.transform().position();
}

Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

}  // namespace

// Scales the renderer so the picture is kPictureHeight high whatever its own size: one twice that
// height gets scale 0.5. Without a picture the current sprite and scale stay.
void LittleThingDrop::fitPicture(SpriteRenderer& renderer, std::shared_ptr<Sprite> picture) {
    if (!picture) return;
    const float height = picture->worldSize().y;
    if (height > 0) {
        const float scale = kPictureHeight / height;
        renderer.transform().setLocalScale({scale, scale, 1});
    }
    renderer.sprite = std::move(picture);
}

// Returns true for the smaller field, which is every ratio of height to width below 1.87. 1080 by
// 1920 gives about 1.78 and true; 1080 by 2340 gives about 2.17 and false. A width of 0 counts as
// 1 to avoid dividing by zero.
bool LittleThingDrop::CalcAspect(int screenWidth, int screenHeight) {
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(std::max(1, screenWidth));
    std::ostringstream line;
    line << "Aspect Ratio:" << ratio;
    Log::info(line.str());
    if (static_cast<double>(ratio) >= 1.87) {
        Log::info("19.5:9");
        return false;
    }
    if (static_cast<double>(ratio) >= 1.74) Log::info("16:9");
    return true;
}

// Both conditions matter: a body that is asleep but not kinematic has not been through the freeze.
bool LittleThingDrop::frozen() const {
    auto* body = m_rigidBody2d.get();
    return body && body->isKinematic() && body->IsSleeping();
}

void LittleThingDrop::Awake() {
    m_collider2D.reset(getComponent<Collider2D>());
    if (auto* collider = m_collider2D.get()) m_rigidBody2d.reset(collider->attachedRigidbody());
    if (!m_rigidBody2d) m_rigidBody2d.reset(getComponent<Rigidbody2D>());
    if (SceneObject* field = engine().find(kDropField)) dropFieldCollider.reset(field->getComponent<BoxCollider2D>());
}

void LittleThingDrop::Start() {
    if (auto* body = m_rigidBody2d.get()) {
        body->AddForce({engine().random().range(-51.0f, 51.0f), jumpForce});
    }
    // The target is taken once here, so the flight does not follow an indicator that moves later.
    if (SceneObject* indicator = engine().find(kCookieIndicator)) _cookieIndicatorPosition = worldPositionOf(*indicator);
    if (SceneObject* catcher = engine().find(kCatcher)) _catcherCollider.reset(catcher->getComponent<BoxCollider2D>());
    isSmallField = CalcAspect(Screen::width(), Screen::height());
}

void LittleThingDrop::Update() {
    auto* body = m_rigidBody2d.get();
    if (!body) return;
    if (!_isInsideField) {
        if (auto* field = dropFieldCollider.get(); field && body->IsTouching(*field)) {
            // Set before the countdown starts, so later contacts with the field cannot start a
            // second one.
            _isInsideField = true;
            StartRoutine(FreezeCountdown());
        }
    }
    // Once the flight has begun, later frames stop here, so the events and the routine are not
    // started again.
    if (!interactable || flying_) return;
    if (body->IsSleeping() && Input::touchCount() > 0) {
        auto* own = m_collider2D.get();
        auto* catcher = _catcherCollider.get();
        if (!own || !catcher || !own->IsTouching(*catcher)) return;
        NotificationCenter::NotifyEvent(Events::CollectedLoot);
        // Kept across frames: if the body is awake at the check below, the flight starts in a
        // later frame when it sleeps.
        isCollecting = true;
    }
    if (body->IsSleeping() && isCollecting) {
        // Flying from here on: whatever the frame rate, the body's waking is not relied on.
        flying_ = true;
        NotificationCenter::NotifyEvent(EventArgs(Events::QuestEvent, std::string("Picked Loot")));
        StartRoutine(MoveLerpBezierByTime(transform().position(), _cookieIndicatorPosition));
    }
}

Routine LittleThingDrop::FreezeCountdown() {
    // The random wait makes items stop at different heights; a small field caps it at 0.2 s
    // instead of 0.3 s.
    const float duration = engine().random().range(0.12f, isSmallField ? 0.2f : 0.3f);
    std::ostringstream line;
    line << "Dropping duration: " << duration;
    Log::info(line.str());
    co_await WaitForSecondsRealtime{duration};
    // Fetched again after the wait, since the body may be gone by then. Motion is cleared before
    // the body is made kinematic and put to sleep, the state frozen() tests for.
    if (auto* body = m_rigidBody2d.get()) {
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->setIsKinematic(true);
        body->Sleep();
    }
}

Routine LittleThingDrop::MoveLerpBezierByTime(Vec3 start, Vec3 end) {
    auto& random = engine().random();
    const float side = random.range(0.0f, 1.0f);
    // The control point is a world position, not an offset from the start. It lies clearly to the
    // left or right, never near x = 0, so the path usually bends sideways.
    const Vec3 control{side < 0.5f ? random.range(-1.6f, -1.4f) : random.range(1.4f, 1.8f), random.range(-1.8f, 1.8f),
                       0};
    float progress = 0;
    while (progress < 1) {
        progress += engine().time().deltaTime() * kFlightSpeed;
        // Progress can overshoot, for example 0.95 + 0.1 = 1.05; clamping makes the last step land
        // exactly on the end.
        const float t = std::clamp(progress, 0.0f, 1.0f);
        // Blending the two blends gives a quadratic Bezier curve. With x values 0, 1.6 and 2 at t
        // = 0.5, the inner results are 0.8 and 1.8, and the item is at 1.3.
        transform().setPosition(lerp(lerp(start, control, t), lerp(control, end, t), t));
        co_await NextFrame{};
    }
    // Reached one frame after the final position was set, so the item gets a frame at its target
    // before it goes.
    engine().destroy(sceneObject());
}
