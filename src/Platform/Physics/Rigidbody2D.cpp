/*
 * Keeps the settings in plain fields and mirrors them onto a Box2D body while the component is
 * enabled. OnEnable registers with the world; OnDisable copies the motion back into the fields and
 * then removes the body, so getters can answer from the body when there is one and from the fields
 * otherwise. The body is reached through worldOf or liveBody, which check that the world still
 * exists. Angles are degrees here and radians in Box2D.
 */
#include "Platform/Physics/Rigidbody2D.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Physics/PhysicsInternal.hpp"

namespace Vellum::Platform {

namespace {
// The world pointer is raw, so the weak token taken in OnEnable tells whether the world is still
// there. The token must be checked before the pointer is followed; null means disabled or the
// world is gone.
PhysicsWorld::Impl* worldOf(const Rigidbody2D& rb) {
    const auto& live = PhysicsWorldAccess::live(rb);
    if (!live.world || live.worldAlive.expired()) return nullptr;
    return &live.world->impl();
}
}  // namespace

// Velocities and sleep state come through the getters, because the fields of an enabled source can
// be older than its body. live_ is left out, so the copy has no body until it is enabled itself.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      type_(other.type_),
      mass_(other.mass_),
      gravityScale_(other.gravityScale_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()),
      sleeping_(other.IsSleeping()) {}

// After OnDisable the world pointer is null, so the body is not removed twice.
Rigidbody2D::~Rigidbody2D() {
    if (auto* world = worldOf(*this)) world->removeBody(*this);
}

b2Body* Rigidbody2D::liveBody() const { return worldOf(*this) ? live_.body : nullptr; }

void Rigidbody2D::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::of(engine());
    live_.world = &world;
    live_.worldAlive = world.impl().alive;
    world.impl().addBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (auto* world = worldOf(*this)) {
        // Keep what the body was doing for when it comes back.
        if (live_.body) {
            b2Vec2 v = live_.body->GetLinearVelocity();
            velocity_ = {v.x, v.y};
            // Box2D's radians become degrees: a spin of pi per second is kept as 180.
            angularVelocity_ = live_.body->GetAngularVelocity() * kRadToDeg;
            sleeping_ = !live_.body->IsAwake();
        }
        world->removeBody(*this);
    }
    live_.world = nullptr;
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
    type_ = type;
    if (b2Body* body = liveBody()) {
        if (body->GetType() == toBox2d(type)) return;
        bool asleep = !body->IsAwake();
        body->SetType(toBox2d(type));
        // Changing the kind of body does not wake it.
        if (asleep) body->SetAwake(false);
        // SetType recomputes the mass from the shapes, so the mass setting has to be applied
        // again.
        worldOf(*this)->applyMass(*this);
        worldOf(*this)->flush();
    }
}

float Rigidbody2D::mass() const {
    // Box2D gives bodies that are not dynamic no mass, so those report the setting, as does a
    // disabled component.
    if (b2Body* body = liveBody(); body && body->GetType() == b2_dynamicBody) return body->GetMass();
    return mass_;
}

void Rigidbody2D::setMass(float mass) {
    // A negative mass becomes 0, which hands the mass back to the colliders' density.
    mass_ = mass < 0 ? 0 : mass;
    if (auto* world = worldOf(*this)) world->applyMass(*this);
}

void Rigidbody2D::setGravityScale(float scale) {
    gravityScale_ = scale;
    if (b2Body* body = liveBody()) body->SetGravityScale(scale);
}

void Rigidbody2D::setDrag(float drag) {
    drag_ = drag < 0 ? 0 : drag;
    if (b2Body* body = liveBody()) body->SetLinearDamping(drag_);
}

void Rigidbody2D::setAngularDrag(float drag) {
    angularDrag_ = drag < 0 ? 0 : drag;
    if (b2Body* body = liveBody()) body->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (b2Body* body = liveBody()) body->SetFixedRotation(freeze);
}

Vec2 Rigidbody2D::velocity() const {
    if (b2Body* body = liveBody()) {
        b2Vec2 v = body->GetLinearVelocity();
        return {v.x, v.y};
    }
    return velocity_;
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    velocity_ = velocity;
    if (b2Body* body = liveBody()) {
        if (body->GetType() == b2_staticBody) return;
        body->SetLinearVelocity({velocity.x, velocity.y});
    } else if (velocity.x != 0 || velocity.y != 0) {
        // Without a body, a non-zero velocity cancels a stored sleep, just as Box2D wakes a live
        // body given one; a zero velocity leaves it.
        sleeping_ = false;
    }
}

float Rigidbody2D::angularVelocity() const {
    if (b2Body* body = liveBody()) return body->GetAngularVelocity() * kRadToDeg;
    return angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (b2Body* body = liveBody()) body->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    if (auto* world = worldOf(*this); world && live_.body) {
        // Without this, a transform just moved by code would still read as the old pose. The cast
        // is needed because syncBody may change the body.
        world->syncBody(const_cast<Rigidbody2D&>(*this));
        b2Vec2 p = live_.body->GetPosition();
        return {p.x, p.y};
    }
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (auto* world = worldOf(*this); world && live_.body) {
        world->syncBody(const_cast<Rigidbody2D&>(*this));
        return live_.body->GetAngle() * kRadToDeg;
    }
    return transform().rotation();
}

// Without a body the call is dropped, not stored. An impulse changes the velocity at once (4 on a
// mass of 2 adds 2 units per second), while a force acts over the next step.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    b2Body* body = liveBody();
    if (!body) return;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
    } else {
        body->ApplyForceToCenter({force.x, force.y}, true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* body = liveBody();
    if (!body) return;
    if (mode == ForceMode2D::Impulse) {
        body->ApplyAngularImpulse(torque, true);
    } else {
        body->ApplyTorque(torque, true);
    }
}

void Rigidbody2D::MovePosition(Vec2 position) {
    if (!liveBody()) {
        Vec3 p = transform().position();
        // With no body to sweep, the object jumps there at once and keeps its z.
        transform().setPosition({position.x, position.y, p.z});
        return;
    }
    live_.hasMoveTarget = true;
    live_.moveTarget = position;
    // Box2D does not move sleeping bodies, so the body must be awake for the step; a later call
    // replaces the target.
    live_.body->SetAwake(true);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!liveBody()) {
        transform().setRotation(degrees);
        return;
    }
    live_.hasRotationTarget = true;
    live_.rotationTarget = degrees;
    live_.body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    sleeping_ = true;
    if (auto* world = worldOf(*this); world && live_.body) {
        // Sync comes first: a transform change still pending would otherwise wake the body again
        // at the next sync. The move targets are dropped for the same reason, so that no old move
        // is left waiting.
        world->syncBody(*this);
        live_.hasMoveTarget = false;
        live_.hasRotationTarget = false;
        live_.body->SetAwake(false);
    }
}

void Rigidbody2D::WakeUp() {
    sleeping_ = false;
    if (b2Body* body = liveBody()) body->SetAwake(true);
}

bool Rigidbody2D::IsSleeping() const {
    if (auto* world = worldOf(*this); world && live_.body) {
        // A transform moved by code since the last step wakes the body.
        world->syncBody(const_cast<Rigidbody2D&>(*this));
        return !live_.body->IsAwake();
    }
    return sleeping_;
}

bool Rigidbody2D::IsTouching(const Collider2D& collider) const {
    auto* world = worldOf(*this);
    if (!world) return false;
    // Looks through the whole world's colliders and keeps those whose carrier is this body; a
    // disabled component touches nothing.
    for (auto* c : world->colliders) {
        if (PhysicsWorldAccess::live(*c).carrier == this && c->IsTouching(collider)) return true;
    }
    return false;
}

bool Rigidbody2D::OverlapPoint(Vec2 point) const {
    auto* world = worldOf(*this);
    if (!world) return false;
    for (auto* c : world->colliders) {
        if (PhysicsWorldAccess::live(*c).carrier == this && c->OverlapPoint(point)) return true;
    }
    return false;
}

}  // namespace Vellum::Platform
