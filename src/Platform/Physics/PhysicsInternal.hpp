/*
 * Connects the scene's bodies and colliders to a Box2D world. Impl keeps the registered
 * components, creates and updates their Box2D counterparts, and queues contact events until it can
 * hand them to scene code. It reads and writes each component's private live state through
 * PhysicsWorldAccess, which both component classes need to befriend.
 */
#pragma once

// Shared by the physics sources only: the world's Box2D side.

#include "Platform/ObjectRef.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"

#include <box2d/box2d.h>

#include <memory>
#include <vector>

namespace Vellum::Platform {

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter {
    struct Event {
        // Held as Refs because an event waits in the queue, and a handler run earlier may destroy
        // the collider before its turn.
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        bool begin = true;
        bool trigger = false;
        Vec2 relativeVelocity{};
        Vec2 point{};
    };

    explicit Impl(PhysicsWorld& owner);
    ~Impl() override;

    // b2ContactFilter / b2ContactListener
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void removeCollider(Collider2D& collider);

    // Brings a body or collider in line with its scene object (teleporting a body
    // whose transform was moved by code, rebuilding a shape whose size changed).
    void syncBody(Rigidbody2D& body);
    void syncCollider(Collider2D& collider);
    void syncAll();
    void step(float dt);
    void writeBack(Rigidbody2D& body);
    void flush();
    void refilterAll();
    void applyMass(Rigidbody2D& body);

    Rigidbody2D* resolveCarrier(Collider2D& collider) const;
    void destroyFixture(Collider2D& collider);
    void buildFixture(Collider2D& collider, Rigidbody2D* carrier);
    void dispatch(const Event& event);

    PhysicsWorld& owner;
    b2World world;
    // Components keep a weak_ptr to this token, so it expires with the world and tells them that
    // their raw world pointer is dead.
    std::shared_ptr<char> alive = std::make_shared<char>(0);
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Event> events;
    bool flushing = false;
    // Set during a step, when contact callbacks may only queue events, and flush returns at once.
    bool stepping = false;
};

// The world's door into the components' live state.
struct PhysicsWorldAccess {
    static auto& live(Rigidbody2D& body) { return body.live_; }
    static auto& live(Collider2D& collider) { return collider.live_; }
    static const auto& live(const Rigidbody2D& body) { return body.live_; }
    static const auto& live(const Collider2D& collider) { return collider.live_; }
    // The pending values are those stored on the component, used to seed a Box2D body when it is
    // created.
    static Vec2 pendingVelocity(const Rigidbody2D& b) { return b.velocity_; }
    static float pendingAngularVelocity(const Rigidbody2D& b) { return b.angularVelocity_; }
    static bool pendingSleep(const Rigidbody2D& b) { return b.sleeping_; }
    static float wantedMass(const Rigidbody2D& b) { return b.mass_; }
};

b2BodyType toBox2d(RigidbodyType2D type);
// Components and transforms hold angles in degrees and Box2D in radians, so each crossing needs
// one of these factors.
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

}  // namespace Vellum::Platform
