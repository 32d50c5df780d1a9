#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"

namespace Vellum::Platform {
class Rigidbody2D;
class CircleCollider2D;
class Camera;
}  // namespace Vellum::Platform

namespace Vellum {

// A collider that follows the first finger and is switched on only while the finger
// moves faster than `minRubbingVelocity`.
class RubbingInput : public Platform::Component {
public:
    float minRubbingVelocity = 0.001f;
    bool isRubbing = false;
    Platform::Vec2 previousPosition{};

protected:
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::Rigidbody2D> body_;
    Platform::Ref<Platform::CircleCollider2D> collider_;
};

}  // namespace Vellum
