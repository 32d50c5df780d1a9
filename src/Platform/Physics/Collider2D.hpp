#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace Vellum::Platform {

class PhysicsWorld;
class Rigidbody2D;

// An axis-aligned box in world space.
struct Bounds2D {
    Vec2 center{};
    Vec2 size{};
    Vec2 min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    Vec2 max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }
    Vec2 extents() const { return size * 0.5f; }
};

// Which colliders a query keeps: by layer (a mask of layer bits) and whether triggers count.
struct ContactFilter2D {
    bool useLayerMask = false;
    std::uint32_t layerMask = ~0u;
    bool useTriggers = true;
    void SetLayerMask(std::uint32_t mask) {
        layerMask = mask;
        useLayerMask = true;
    }
    void NoFilter() { *this = ContactFilter2D{}; }
};

// A shape in the physics world. It belongs to the nearest Rigidbody2D on its
// object or above it; without one it is a static shape that follows its object.
// A trigger reports overlaps but does not push.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    float density() const { return density_; }
    void setDensity(float density);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    Rigidbody2D* attachedRigidbody() const;

    // Whether the two colliders overlap or rest against each other now. Both must
    // be active and enabled and their layers must collide.
    bool IsTouching(const Collider2D& other) const;
    bool IsTouching(const Rigidbody2D& body) const;
    // The colliders this one overlaps now that pass the filter (replacing `results`); returns their count.
    int OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;
    // Whether the collider contains the world point (false while disabled).
    bool OverlapPoint(Vec2 point) const;
    // The world bounds of the shape (of its pose now).
    Bounds2D bounds() const;

    // The shape in the collider's own space, before the object's scale.
    struct ShapeSpec {
        bool circle = false;
        Vec2 size{1, 1};   // box
        float radius = 0;  // circle
    };
    virtual ShapeSpec shapeSpec() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void shapeChanged();

private:
    Rigidbody2D* getComponentInParentBody() const;

    friend struct PhysicsWorldAccess;

    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        PhysicsWorld* world = nullptr;
        std::weak_ptr<char> worldAlive;
        b2Fixture* fixture = nullptr;
        b2Body* ownBody = nullptr;        // static body when no Rigidbody2D carries the shape
        Rigidbody2D* carrier = nullptr;   // the body that carries the fixture, if any
        bool dirty = true;
        int layer = 0;
        Vec2 builtCenter{};
        float builtAngle = 0;
        Vec2 builtScale{1, 1};
        Vec3 ownWrittenPosition{};
        float ownWrittenRotation = 0;
    };

    bool isTrigger_ = false;
    Vec2 offset_{};
    float density_ = 1;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    Live live_;
};

class BoxCollider2D final : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    ShapeSpec shapeSpec() const override { return {false, size_, 0}; }

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    ShapeSpec shapeSpec() const override { return {true, {}, radius_}; }

private:
    float radius_ = 0.5f;
};

// Components on a collider's object (and on its body's object) that implement
// this interface hear about contacts and trigger overlaps after each step.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if any
    Vec2 relativeVelocity{};
    Vec2 point{};                         // a contact point in world space (enter only)
};

class PhysicsContactReceiver {
public:
    virtual ~PhysicsContactReceiver() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(const Collision2D& collision) {}
    virtual void OnCollisionExit2D(const Collision2D& collision) {}
};

}  // namespace Vellum::Platform
