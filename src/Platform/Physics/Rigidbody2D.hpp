#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

#include <memory>

class b2Body;

namespace Vellum::Platform {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

// A simulated body. Colliders on its scene object (or below it) are its shapes.
// Settings can be changed at any time; they apply to the live body at once.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);  // copies the settings, not the live body
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void setBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void setIsKinematic(bool kinematic) { setBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    // Mass in kilograms; 0 (the default) means "from the colliders' density".
    float mass() const;
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    // The body's pose in world space (the scene object's until the first step).
    Vec2 position() const;
    float rotation() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to `position` over the next physics step (sweeping through
    // what lies between, so contacts and triggers see the motion).
    void MovePosition(Vec2 position);
    void MoveRotation(float degrees);

    // A body put to sleep stays asleep until something moves it: a force, a new
    // velocity, a contact, MovePosition or its transform set by code.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // Whether one of this body's colliders touches `collider`.
    bool IsTouching(const Collider2D& collider) const;
    // Whether one of this body's colliders contains the world point.
    bool OverlapPoint(Vec2 point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsWorldAccess;

    // Live state, never copied with the component.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        PhysicsWorld* world = nullptr;
        std::weak_ptr<char> worldAlive;
        b2Body* body = nullptr;
        Vec3 writtenPosition{};
        float writtenRotation = 0;
        bool hasMoveTarget = false;
        Vec2 moveTarget{};
        bool hasRotationTarget = false;
        float rotationTarget = 0;
    };

    b2Body* liveBody() const;

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 0;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    // Values given before the body exists.
    Vec2 velocity_{};
    float angularVelocity_ = 0;
    bool sleeping_ = false;
    Live live_;
};

}  // namespace Vellum::Platform
