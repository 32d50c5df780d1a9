/*
 * Keeps a collider's settings and mirrors them into a Box2D fixture while the collider is enabled.
 * The settings belong to the component, and `live_` holds the link to the physics world, which is
 * made in OnEnable and cut in OnDisable. worldOf guards that link, and setters still store their
 * value when it returns null. Overlap queries first sync the colliders and flush the world, so
 * they see recent changes without waiting for a physics step.
 */
#include "Platform/Physics/Collider2D.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Physics/PhysicsInternal.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

namespace {
// Null before the first enable, after a disable and once the world is gone. The life watch is
// tested before the world pointer is followed.
PhysicsWorld::Impl* worldOf(const Collider2D& c) {
    const auto& live = PhysicsWorldAccess::live(c);
    if (!live.world || live.worldAlive.expired()) return nullptr;
    return &live.world->impl();
}
}  // namespace

// Copies settings only. `live_` stays at its defaults, so the copy does not share the original's
// fixture and gets linked by its own OnEnable.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      isTrigger_(other.isTrigger_),
      offset_(other.offset_),
      density_(other.density_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider2D::~Collider2D() {
    // Does nothing after OnDisable, which has already cleared the world.
    if (auto* world = worldOf(*this)) world->removeCollider(*this);
}

void Collider2D::OnEnable() {
    PhysicsWorld& world = PhysicsWorld::of(engine());
    live_.world = &world;
    live_.worldAlive = world.impl().alive;
    world.impl().addCollider(*this);
}

void Collider2D::OnDisable() {
    if (auto* world = worldOf(*this)) world->removeCollider(*this);
    // Cleared after the removal, since worldOf needs the pointer to find the world.
    live_.world = nullptr;
}

void Collider2D::shapeChanged() {
    // Marked even without a world. Offset, size, radius and density changes come through here,
    // while friction, bounciness and the trigger flag are set on the fixture directly.
    live_.dirty = true;
    if (auto* world = worldOf(*this)) {
        world->syncCollider(*this);
        world->flush();
    }
}

void Collider2D::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // The world is checked first, because Box2D fixtures die with their world and the pointer
    // would then be stale.
    if (worldOf(*this) && live_.fixture) live_.fixture->SetSensor(trigger);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setDensity(float density) {
    density_ = density < 0 ? 0 : density;
    shapeChanged();
}

void Collider2D::setFriction(float friction) {
    friction_ = friction < 0 ? 0 : friction;
    if (worldOf(*this) && live_.fixture) live_.fixture->SetFriction(friction_);
}

void Collider2D::setBounciness(float bounciness) {
    bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
    if (worldOf(*this) && live_.fixture) live_.fixture->SetRestitution(bounciness_);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (auto* world = worldOf(*this)) {
        // Synced first so that `carrier` is current. Without a world the answer comes from the
        // parent chain instead.
        world->syncCollider(const_cast<Collider2D&>(*this));
        return live_.carrier;
    }
    return getComponentInParentBody();
}

Rigidbody2D* Collider2D::getComponentInParentBody() const { return sceneObject().getComponentInParent<Rigidbody2D>(); }

bool Collider2D::IsTouching(const Collider2D& other) const {
    if (&other == this) return false;
    auto* world = worldOf(*this);
    if (!world || !worldOf(other)) return false;
    if (!isActiveAndEnabled() || !other.isActiveAndEnabled()) return false;
    auto& self = const_cast<Collider2D&>(*this);
    auto& that = const_cast<Collider2D&>(other);
    world->syncCollider(self);
    world->syncCollider(that);
    world->flush();
    b2Fixture* fa = live_.fixture;
    b2Fixture* fb = PhysicsWorldAccess::live(other).fixture;
    if (!fa || !fb) return false;
    // Colliders on the same body do not count as touching.
    if (fa->GetBody() == fb->GetBody()) return false;
    if (!live_.world->layersCollide(live_.layer, PhysicsWorldAccess::live(other).layer)) return false;
    // Tests the actual shapes at their present transforms, not the contacts of the last step.
    return b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, fa->GetBody()->GetTransform(),
                         fb->GetBody()->GetTransform());
}

int Collider2D::OverlapCollider(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const {
    results.clear();
    auto* world = worldOf(*this);
    if (!world || !isActiveAndEnabled()) return 0;
    // A copy, so the loop does not depend on the world's list staying unchanged while IsTouching
    // syncs and flushes.
    std::vector<Collider2D*> all = world->colliders;
    for (auto* other : all) {
        if (other == this) continue;
        if (!filter.useTriggers && other->isTrigger()) continue;
        // Layer 3 passes when the mask contains 8. The `& 31` keeps the shift within the 32 bits.
        if (filter.useLayerMask && (filter.layerMask & (1u << (PhysicsWorldAccess::live(*other).layer & 31))) == 0) continue;
        if (IsTouching(*other)) results.push_back(other);
    }
    return static_cast<int>(results.size());
}

bool Collider2D::IsTouching(const Rigidbody2D& body) const { return body.IsTouching(*this); }

bool Collider2D::OverlapPoint(Vec2 point) const {
    auto* world = worldOf(*this);
    if (!world || !isActiveAndEnabled()) return false;
    world->syncCollider(const_cast<Collider2D&>(*this));
    world->flush();
    return live_.fixture && live_.fixture->TestPoint({point.x, point.y});
}

// Worked out from the transform and the shape settings, not the fixture, so it also works while
// disabled.
Bounds2D Collider2D::bounds() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    auto spec = shapeSpec();
    Vec3 c = t.transformPoint(Vec3(offset_));
    if (spec.circle) {
        // A circle stays a circle under uneven scale, using the larger factor: radius 0.5 at scale
        // (2, -3) gives 1.5.
        float r = std::fabs(spec.radius) * std::max(std::fabs(s.x), std::fabs(s.y));
        return {{c.x, c.y}, {2 * r, 2 * r}};
    }
    float hx = spec.size.x * 0.5f;
    float hy = spec.size.y * 0.5f;
    // Starts inside out, so the first corner replaces both limits.
    Vec2 lo{1e30f, 1e30f};
    Vec2 hi{-1e30f, -1e30f};
    for (Vec2 corner : {Vec2{-hx, -hy}, Vec2{hx, -hy}, Vec2{hx, hy}, Vec2{-hx, hy}}) {
        // Each corner is transformed by itself, so a rotated box gets the upright box around it: 2
        // by 2 turned by 45 degrees is about 2.83 wide.
        Vec3 w = t.transformPoint(Vec3(offset_ + corner));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void BoxCollider2D::setSize(Vec2 size) {
    // Signs are dropped, so (-2, 3) is stored as (2, 3).
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    shapeChanged();
}

void CircleCollider2D::setRadius(float radius) {
    radius_ = std::fabs(radius);
    shapeChanged();
}

}  // namespace Vellum::Platform
