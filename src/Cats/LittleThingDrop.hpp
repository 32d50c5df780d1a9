#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Routine.hpp"

#include <memory>

namespace Vellum::Platform {
class Collider2D;
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
struct Sprite;
}  // namespace Vellum::Platform

// One loot drop: it jumps out from under the cat, falls into the drop field ("Cat Loot
// Manager"), freezes there shortly after, and once frozen is picked up by the finger's
// catcher ("Cat Loot Catcher"): "Collected Loot", then a flight along a curve to the
// cookie counter ("Cookie Count Indicator") with "Quest Event" "Picked Loot".
class LittleThingDrop : public Vellum::Platform::Component {
public:
    static constexpr const char* kDropField = "Cat Loot Manager";
    static constexpr const char* kCatcher = "Cat Loot Catcher";
    static constexpr const char* kCookieIndicator = "Cookie Count Indicator";
    static constexpr float kPictureHeight = 0.62f;  // world units
    static constexpr float kFlightSpeed = 2.4f;     // progress per second: about 0.42 s per flight

    float jumpForce = 180;
    bool interactable = true;

    Vellum::Platform::Ref<Vellum::Platform::Collider2D> m_collider2D;
    Vellum::Platform::Ref<Vellum::Platform::Rigidbody2D> m_rigidBody2d;
    Vellum::Platform::Ref<Vellum::Platform::Collider2D> dropFieldCollider;

    bool insideField() const { return _isInsideField; }
    bool collecting() const { return isCollecting; }
    bool flying() const { return flying_; }
    // Frozen: still, asleep and kinematic, so collectable.
    bool frozen() const;
    bool smallField() const { return isSmallField; }

    // Shows `picture` on a drop's renderer at the drop's size.
    static void fitPicture(Vellum::Platform::SpriteRenderer& renderer, std::shared_ptr<Vellum::Platform::Sprite> picture);
    // Whether a screen of this size is "small" (height / width below 1.87); logs the ratio.
    static bool CalcAspect(int screenWidth, int screenHeight);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Vellum::Platform::Routine FreezeCountdown();
    Vellum::Platform::Routine MoveLerpBezierByTime(Vellum::Platform::Vec3 start, Vellum::Platform::Vec3 end);

    bool _isInsideField = false;
    bool isCollecting = false;
    bool isSmallField = false;
    bool flying_ = false;  // once flying, a drop is never picked up again
    Vellum::Platform::Vec3 _cookieIndicatorPosition{};
    Vellum::Platform::Ref<Vellum::Platform::BoxCollider2D> _catcherCollider;
};
