/*
 * Steps a Box2D world at a fixed rate and keeps it in agreement with the scene's transforms, in
 * both directions. Before each step or point query, poses, scales and layers are pulled from the
 * scene and fixtures are rebuilt where they no longer fit; after a step the simulated poses are
 * written back. Box2D's contact callbacks only queue events, and flush() hands them to the
 * components once the world is out of its step. Each pose written is remembered, so a later
 * difference means that code moved the object. Bodies and colliders share the lists in Impl, and
 * layer rules come from the owner's collision matrix.
 */
#include "Platform/Physics/PhysicsWorld.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/LateSystem.hpp"
#include "Platform/Physics/PhysicsInternal.hpp"
#include "Platform/TypeName.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

namespace {

// An out-of-range layer becomes 0, not the nearest edge (-1 and 40 both give 0), so shifting a bit
// by the result stays within 32 bits.
int clampLayer(int layer) { return (layer < 0 || layer >= PhysicsWorld::kLayerCount) ? 0 : layer; }

// Collects colliders at a point. The box query only proposes fixtures whose bounding boxes may
// overlap, so each candidate still needs the exact TestPoint; returning true keeps the query going
// to the next one.
struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    std::uint32_t mask;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        auto* collider = reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
        if (!collider) return true;
        int layer = clampLayer(collider->sceneObject().layer());
        if ((mask & (1u << layer)) == 0) return true;
        if (fixture->TestPoint(point)) found.push_back(collider);
        return true;
    }
};

}  // namespace

// All mask bits start set, so each pair of layers collides until told otherwise. Layers not named
// here keep an empty name.
PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {
    collisionMask_.fill(~0u);
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
PhysicsWorld::~PhysicsWorld() = default;

// The world is usable as soon as this returns, though it may join the frame loop only at a later
// frame start.
PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    return lateSystem<PhysicsWorld>(engine, [&] { return std::make_unique<PhysicsWorld>(engine); });
}

// Unlike of(), this does not create a world; the result is null if none was asked for yet.
PhysicsWorld* PhysicsWorld::find(const Engine& engine) { return findLateSystem<PhysicsWorld>(engine); }

// Saves up frame time and spends it in whole steps, carrying a remainder into the next frame. With
// the default 1/60 s step and limit of 5, a 0.2 s frame runs 5 steps (about 0.083 s) and the
// remaining 0.117 s is discarded.
void PhysicsWorld::beginFrame() {
    accumulator_ += engine_.time().deltaTime();
    int steps = 0;
    // The small tolerance stops rounding from delaying a step: 0.05 s should give three steps of
    // 1/60 s even if the sum falls a hair short.
    while (accumulator_ + 1e-6 >= fixedDeltaTime_ && steps < maxStepsPerFrame_) {
        accumulator_ -= fixedDeltaTime_;
        simulate(fixedDeltaTime_);
        ++steps;
    }
    // A frame too long to catch up on is dropped rather than carried forward.
    if (steps == maxStepsPerFrame_ && accumulator_ > fixedDeltaTime_) accumulator_ = 0;
    // The tolerance above can take slightly more than was saved, leaving a tiny negative value.
    if (accumulator_ < 0) accumulator_ = 0;
}

void PhysicsWorld::simulate(float seconds) {
    // A zero or negative time does nothing and is not counted as a step.
    if (seconds <= 0) return;
    impl_->step(seconds);
    ++stepCount_;
}

// The floor keeps the step positive, which the divisions by the step time in Impl::step() rely on.
// A NaN fails the comparison and also gives the floor.
void PhysicsWorld::setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 1e-4f ? seconds : 1e-4f; }

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = impl_->world.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::setGravity(Vec2 gravity) { impl_->world.SetGravity({gravity.x, gravity.y}); }

void PhysicsWorld::setLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("Physics layer " + std::to_string(layer) + " is out of range 0-31");
        return;
    }
    layerNames_[static_cast<std::size_t>(layer)] = std::move(name);
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    // Unnamed layers hold an empty string, so without this check an empty name would match the
    // first of them.
    if (name.empty()) return -1;
    // If two layers share a name, the lower number wins.
    for (int i = 0; i < kLayerCount; ++i) {
        if (layerNames_[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string PhysicsWorld::LayerToName(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return {};
    return layerNames_[static_cast<std::size_t>(layer)];
}

// With the initial names, {"Default", "UI"} gives bits 0 and 5, that is 33. A list with no known
// name gives 0, which matches no layer.
std::uint32_t PhysicsWorld::GetMask(std::initializer_list<std::string_view> names) const {
    std::uint32_t mask = 0;
    for (auto name : names) {
        int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= kLayerCount || layerB < 0 || layerB >= kLayerCount) {
        Log::error("Physics layers " + std::to_string(layerA) + ", " + std::to_string(layerB) + " are out of range 0-31");
        return;
    }
    // Both rows are changed to keep the matrix symmetric, because layersCollide() reads only the
    // first layer's row. Ignoring 4 and 5 clears bit 5 in row 4 and bit 4 in row 5.
    auto a = static_cast<std::size_t>(layerA);
    auto b = static_cast<std::size_t>(layerB);
    if (ignore) {
        collisionMask_[a] &= ~(1u << layerB);
        collisionMask_[b] &= ~(1u << layerA);
    } else {
        collisionMask_[a] |= 1u << layerB;
        collisionMask_[b] |= 1u << layerA;
    }
    // Pairs already in contact were judged by the old matrix, so their fixtures must be filtered
    // again.
    impl_->refilterAll();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !layersCollide(layerA, layerB); }

// Out-of-range layers are treated as layer 0 here, whereas IgnoreLayerCollision() rejects them.
bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    return (collisionMask_[static_cast<std::size_t>(clampLayer(layerA))] & (1u << clampLayer(layerB))) != 0;
}

// Picks the first hit in the order Box2D reports them, which says nothing about depth or distance.
// Null when nothing is hit.
Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    // Objects may have moved since the last step, so the fixtures are brought up to date before
    // asking. Contacts ended by this stay queued until the next flush().
    impl_->syncAll();
    PointQuery query;
    query.point = {point.x, point.y};
    query.mask = layerMask;
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    impl_->world.QueryAABB(&query, box);
    // The list is a member of a local object, so it would be copied without the explicit move.
    return std::move(query.found);
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// ---------------------------------------------------------------------------

b2BodyType toBox2d(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    // A value outside the three enumerators leaves the switch and counts as dynamic.
    return b2_dynamicBody;
}

// This object is both listener and filter of its world: ShouldCollide() decides which pairs may
// meet, and BeginContact() and EndContact() record what then happens.
PhysicsWorld::Impl::Impl(PhysicsWorld& owner_) : owner(owner_), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
}

PhysicsWorld::Impl::~Impl() {
    // Components outliving the world see it gone through `alive`; detach them.
    for (auto* c : colliders) {
        auto& live = PhysicsWorldAccess::live(*c);
        live.fixture = nullptr;
        live.ownBody = nullptr;
        live.carrier = nullptr;
        live.world = nullptr;
    }
    for (auto* b : bodies) {
        auto& live = PhysicsWorldAccess::live(*b);
        live.body = nullptr;
        live.world = nullptr;
    }
    world.SetContactListener(nullptr);
}

// Reads the layer stored by the last syncCollider(), not the scene object's current one, so a
// layer change takes effect at the next sync. Fixtures without a collider are not filtered.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    auto* ca = reinterpret_cast<Collider2D*>(a->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(b->GetUserData().pointer);
    if (!ca || !cb) return true;
    return owner.layersCollide(PhysicsWorldAccess::live(*ca).layer, PhysicsWorldAccess::live(*cb).layer);
}

// Only records the contact. Box2D calls this with its world locked, when bodies and fixtures can't
// be created or destroyed, and a component's handler may want to do just that. The event holds
// Refs, so a collider destroyed before delivery reads as null.
void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    auto* ca = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!ca || !cb) return;
    Event e;
    e.a.reset(ca);
    e.b.reset(cb);
    e.begin = true;
    // One sensor is enough to make the pair a trigger overlap for both sides.
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // B's velocity minus A's, taken from the bodies' linear velocities; spin at the contact point
    // is not included.
    b2Vec2 rv = contact->GetFixtureB()->GetBody()->GetLinearVelocity() - contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    e.relativeVelocity = {rv.x, rv.y};
    // Sensor overlaps have no manifold, so their point keeps its default.
    if (!e.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.point = {wm.points[0].x, wm.points[0].y};
    }
    events.push_back(std::move(e));
}

// Also called outside a step, when a touching fixture is destroyed. That is why the add and remove
// methods below end with flush(). Exit events carry no velocity or point.
void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    auto* ca = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
    auto* cb = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
    if (!ca || !cb) return;
    Event e;
    e.a.reset(ca);
    e.b.reset(cb);
    e.begin = false;
    e.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    events.push_back(std::move(e));
}

// Creates the Box2D body from the transform and from the velocity and sleep state kept while there
// was none. Does nothing if a body exists. Angles and spin are in degrees on the component and in
// radians in Box2D.
void PhysicsWorld::Impl::addBody(Rigidbody2D& rb) {
    auto& live = PhysicsWorldAccess::live(rb);
    if (live.body) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    float r = t.rotation();
    b2BodyDef def;
    def.type = toBox2d(rb.bodyType());
    def.position = {p.x, p.y};
    def.angle = r * kDegToRad;
    Vec2 v = PhysicsWorldAccess::pendingVelocity(rb);
    def.linearVelocity = {v.x, v.y};
    def.angularVelocity = PhysicsWorldAccess::pendingAngularVelocity(rb) * kDegToRad;
    def.gravityScale = rb.gravityScale();
    def.linearDamping = rb.drag();
    def.angularDamping = rb.angularDrag();
    def.fixedRotation = rb.freezeRotation();
    def.awake = !PhysicsWorldAccess::pendingSleep(rb);
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    live.body = world.CreateBody(&def);
    // Remembering the starting pose keeps the next syncBody() from taking it for a move made by
    // code.
    live.writtenPosition = p;
    live.writtenRotation = r;
    live.hasMoveTarget = false;
    live.hasRotationTarget = false;
    bodies.push_back(&rb);
    // Shapes below this body move onto it.
    for (auto* c : colliders) {
        if (resolveCarrier(*c) == &rb) syncCollider(*c);
    }
    applyMass(rb);
    // Sleep is set again after the shapes and mass are in place, so the body starts asleep
    // whatever attaching them did.
    if (PhysicsWorldAccess::pendingSleep(rb)) live.body->SetAwake(false);
    // Taking shapes off their former bodies may have ended contacts.
    flush();
}

// The fixtures go first, through destroyFixture(), so that no collider keeps a pointer to one that
// DestroyBody() would free.
void PhysicsWorld::Impl::removeBody(Rigidbody2D& rb) {
    auto& live = PhysicsWorldAccess::live(rb);
    if (!live.body) return;
    std::vector<Collider2D*> carried;
    for (auto* c : colliders) {
        auto& cl = PhysicsWorldAccess::live(*c);
        if (cl.carrier == &rb) {
            carried.push_back(c);
            destroyFixture(*c);
        }
    }
    world.DestroyBody(live.body);
    // Must be cleared before the shapes are synced again: resolveCarrier() passes over a
    // Rigidbody2D without a body, which keeps them from returning to this one.
    live.body = nullptr;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
    // The shapes fall back to another body above them, or to static shapes.
    for (auto* c : carried) {
        if (c->isActiveAndEnabled() && !c->isDestroyed()) syncCollider(*c);
    }
    flush();
}

void PhysicsWorld::Impl::addCollider(Collider2D& c) {
    auto& live = PhysicsWorldAccess::live(c);
    // The search keeps a collider from being listed twice if it is added again.
    if (std::find(colliders.begin(), colliders.end(), &c) == colliders.end()) colliders.push_back(&c);
    live.dirty = true;
    syncCollider(c);
    flush();
}

// The fixture is destroyed before the static body that may hold it. The collider leaves the list
// before flush(), so exit handlers run with the removal complete.
void PhysicsWorld::Impl::removeCollider(Collider2D& c) {
    auto& live = PhysicsWorldAccess::live(c);
    destroyFixture(c);
    if (live.ownBody) {
        world.DestroyBody(live.ownBody);
        live.ownBody = nullptr;
    }
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    flush();
}

// Walks from the collider's own object up through its parents and takes the first Rigidbody2D that
// has a live body. One without a body is passed over, and the search goes on above it. Null means
// the shape needs its own static body.
Rigidbody2D* PhysicsWorld::Impl::resolveCarrier(Collider2D& c) const {
    for (SceneObject* o = &c.sceneObject(); o; o = o->parent()) {
        for (const auto& component : o->components()) {
            if (!component || component->isDestroyed()) continue;
            if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get()); rb && PhysicsWorldAccess::live(*rb).body) return rb;
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::destroyFixture(Collider2D& c) {
    auto& live = PhysicsWorldAccess::live(c);
    if (!live.fixture) return;
    // The body is fetched first because the fixture is gone after the next call.
    b2Body* body = live.fixture->GetBody();
    body->DestroyFixture(live.fixture);
    live.fixture = nullptr;
    // Losing a shape changes the mass Box2D computes, so the wanted mass is applied again,
    // provided the carrier still has the same body.
    if (live.carrier && PhysicsWorldAccess::live(*live.carrier).body == body) applyMass(*live.carrier);
    live.carrier = nullptr;
}

// Carries a move made by code into the body. If writeBack() left x at 1 and code then sets 5, the
// difference teleports the body to 5 and wakes it; its velocity is kept. Exact comparison works
// because the stored pose is what the transform itself read back. A change in z alone moves
// nothing.
void PhysicsWorld::Impl::syncBody(Rigidbody2D& rb) {
    auto& live = PhysicsWorldAccess::live(rb);
    if (!live.body) return;
    Transform& t = rb.transform();
    Vec3 p = t.position();
    float r = t.rotation();
    if (p.x != live.writtenPosition.x || p.y != live.writtenPosition.y || r != live.writtenRotation) {
        live.body->SetTransform({p.x, p.y}, r * kDegToRad);
        live.body->SetAwake(true);
    }
    live.writtenPosition = p;
    live.writtenRotation = r;
}

namespace {
// Positive angles turn counterclockwise: (1, 0) by 90 degrees gives (0, 1).
Vec2 rotate(Vec2 v, float degrees) {
    float c = std::cos(degrees * kDegToRad);
    float s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
bool near(float a, float b, float eps) { return std::fabs(a - b) <= eps; }
}  // namespace

// Finds the body that should hold the shape, expresses the shape in that body's frame, and
// rebuilds the fixture only if something differs from what was last built. Reparenting, scaling
// and moving a child object are all noticed here, without any notice from the scene.
void PhysicsWorld::Impl::syncCollider(Collider2D& c) {
    auto& live = PhysicsWorldAccess::live(c);
    Rigidbody2D* carrier = resolveCarrier(c);
    Transform& t = c.transform();
    Vec3 pos = t.position();
    float rot = t.rotation();

    // The frame the shape lives in: its carrier body, or its own static body.
    b2Vec2 framePos;
    float frameRot;
    if (carrier) {
        // The shape used to stand alone and now has a carrier, so its static body is no longer
        // needed.
        if (live.ownBody) {
            destroyFixture(c);
            world.DestroyBody(live.ownBody);
            live.ownBody = nullptr;
        }
        // The carrier must be at its current pose first; otherwise moving the whole object would
        // look like the shape shifting within its body and force a rebuild.
        syncBody(*carrier);
        b2Body* body = PhysicsWorldAccess::live(*carrier).body;
        framePos = body->GetPosition();
        frameRot = body->GetAngle() * kRadToDeg;
    } else {
        if (!live.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = {pos.x, pos.y};
            def.angle = rot * kDegToRad;
            live.ownBody = world.CreateBody(&def);
            live.ownWrittenPosition = pos;
            live.ownWrittenRotation = rot;
            live.dirty = true;
        } else if (pos.x != live.ownWrittenPosition.x || pos.y != live.ownWrittenPosition.y ||
                   rot != live.ownWrittenRotation) {
            // A static shape follows its object by moving its body, so the fixture itself can
            // stay.
            live.ownBody->SetTransform({pos.x, pos.y}, rot * kDegToRad);
            live.ownWrittenPosition = pos;
            live.ownWrittenRotation = rot;
        }
        framePos = live.ownBody->GetPosition();
        frameRot = live.ownBody->GetAngle() * kRadToDeg;
    }

    Vec3 s = t.lossyScale();
    // Mirrored objects have negative scale, but sizes must be positive. The mirroring still
    // affects the offset, through transformPoint().
    Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
    Vec3 worldCenter = t.transformPoint(Vec3(c.offset()));
    // World offset turned back into the body's frame. For a body at (10, 0) turned 90 degrees, a
    // shape centred at (10, 2) is off by (0, 2), which becomes (2, 0).
    Vec2 center = rotate(Vec2{worldCenter.x - framePos.x, worldCenter.y - framePos.y}, -frameRot);
    float angle = rot - frameRot;

    int layer = clampLayer(c.sceneObject().layer());
    bool layerChanged = layer != live.layer;
    // Stored before any rebuild or refilter, because ShouldCollide() reads it.
    live.layer = layer;

    // Tolerances absorb the rounding between transform and body. A rebuild ends the shape's
    // contacts, so exact comparison could raise false exit and enter events on a shape that only
    // rides along. A centre off by 0.00005 is kept; one off by 0.001 is rebuilt.
    bool rebuild = live.dirty || !live.fixture || carrier != live.carrier || !near(center.x, live.builtCenter.x, 1e-4f) ||
                   !near(center.y, live.builtCenter.y, 1e-4f) || !near(angle, live.builtAngle, 1e-3f) ||
                   !near(scale.x, live.builtScale.x, 1e-5f) || !near(scale.y, live.builtScale.y, 1e-5f);
    if (rebuild) {
        // This also takes the fixture off a previous carrier, as live.carrier still names the old
        // one.
        destroyFixture(c);
        // buildFixture() reads these three values, so they are set before the call.
        live.builtCenter = center;
        live.builtAngle = angle;
        live.builtScale = scale;
        buildFixture(c, carrier);
        live.dirty = false;
    } else if (layerChanged && live.fixture) {
        live.fixture->Refilter();
    }
}

// Expects the old fixture to be gone and the built centre, angle and scale to be current. The
// shapes can live on the stack because CreateFixture() clones the one it is given.
void PhysicsWorld::Impl::buildFixture(Collider2D& c, Rigidbody2D* carrier) {
    auto& live = PhysicsWorldAccess::live(c);
    b2Body* body = carrier ? PhysicsWorldAccess::live(*carrier).body : live.ownBody;
    if (!body) return;
    auto spec = c.shapeSpec();
    b2PolygonShape box;
    b2CircleShape circle;
    b2Shape* shape = nullptr;
    constexpr float kMinHalf = 0.001f;
    if (spec.circle) {
        circle.m_p = {live.builtCenter.x, live.builtCenter.y};
        // A circle can't become an ellipse, so the larger scale counts: radius 0.5 at scale (2, 3)
        // gives 1.5. The minimum keeps a shape of zero size or scale from collapsing.
        circle.m_radius = std::max(kMinHalf, std::fabs(spec.radius) * std::max(live.builtScale.x, live.builtScale.y));
        shape = &circle;
    } else {
        float hx = std::max(kMinHalf, std::fabs(spec.size.x) * live.builtScale.x * 0.5f);
        float hy = std::max(kMinHalf, std::fabs(spec.size.y) * live.builtScale.y * 0.5f);
        box.SetAsBox(hx, hy, {live.builtCenter.x, live.builtCenter.y}, live.builtAngle * kDegToRad);
        shape = &box;
    }
    b2FixtureDef def;
    def.shape = shape;
    def.density = c.density();
    def.friction = c.friction();
    def.restitution = c.bounciness();
    def.isSensor = c.isTrigger();
    // The way back from a fixture to its collider for the contact callbacks and point queries.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    live.fixture = body->CreateFixture(&def);
    live.carrier = carrier;
    // Adding a shape makes Box2D work out the mass from densities again, which would replace the
    // wanted one.
    if (carrier) applyMass(*carrier);
}

// Scales the mass given by the shapes' densities to the wanted total, keeping the centre of mass.
// Only dynamic bodies have a mass to set.
void PhysicsWorld::Impl::applyMass(Rigidbody2D& rb) {
    b2Body* body = PhysicsWorldAccess::live(rb).body;
    if (!body || body->GetType() != b2_dynamicBody) return;
    // Starts from the densities each time, so repeated calls don't build on an earlier scaling.
    body->ResetMassData();
    float wanted = PhysicsWorldAccess::wantedMass(rb);
    // Without a positive wanted mass, the one from the densities stays.
    if (wanted <= 0) return;
    b2MassData md;
    body->GetMassData(&md);
    if (md.mass <= 0) return;
    float k = wanted / md.mass;
    float centerSq = b2Dot(md.center, md.center);
    // Box2D gives the inertia about the body's origin, so the part due to the centre's distance is
    // removed, the rest scaled, and the part added back for the new mass. Mass 2, inertia 3 and
    // centre (1, 0) leave 1; for a wanted mass of 4 that gives 1 * 2 + 4 * 1 = 6.
    float iCenter = md.I - md.mass * centerSq;
    md.I = iCenter * k + wanted * centerSq;
    md.mass = wanted;
    body->SetMassData(&md);
}

void PhysicsWorld::Impl::syncAll() {
    // Bodies need their own pass, since one without shapes is never reached through
    // syncCollider().
    for (std::size_t i = 0; i < bodies.size(); ++i) syncBody(*bodies[i]);
    for (std::size_t i = 0; i < colliders.size(); ++i) syncCollider(*colliders[i]);
}

// Copies the simulated pose to the transform, keeping its z. Static bodies are left out, as the
// simulation doesn't move them, and an unchanged pose leaves the transform untouched.
void PhysicsWorld::Impl::writeBack(Rigidbody2D& rb) {
    auto& live = PhysicsWorldAccess::live(rb);
    if (!live.body || live.body->GetType() == b2_staticBody) return;
    b2Vec2 p = live.body->GetPosition();
    float r = live.body->GetAngle() * kRadToDeg;
    if (p.x == live.writtenPosition.x && p.y == live.writtenPosition.y && r == live.writtenRotation) return;
    Transform& t = rb.transform();
    Vec3 now = t.position();
    t.setPosition({p.x, p.y, now.z});
    if (!rb.freezeRotation()) t.setRotation(r);
    // What the transform reads back is what a later change by code is compared with.
    live.writtenPosition = t.position();
    live.writtenRotation = t.rotation();
    // The body keeps the exact simulated pose even if the transform rounds it.
}

// Runs in a fixed order: pull the scene's poses, turn move targets into velocities, step, restore
// velocities, write poses back, then deliver events. Handlers therefore see the finished poses of
// this step.
void PhysicsWorld::Impl::step(float dt) {
    // Holds flush() back until the step is complete, including for contacts ended by syncAll().
    stepping = true;
    syncAll();
    struct Restore {
        Rigidbody2D* rb;
        b2Vec2 velocity;
        float angular;
        bool linear;
        bool rotation;
    };
    std::vector<Restore> restores;
    for (auto* rb : bodies) {
        auto& live = PhysicsWorldAccess::live(*rb);
        if (!live.body || (!live.hasMoveTarget && !live.hasRotationTarget)) continue;
        Restore r{rb, live.body->GetLinearVelocity(), live.body->GetAngularVelocity(), live.hasMoveTarget,
                  live.hasRotationTarget};
        if (live.hasMoveTarget) {
            b2Vec2 at = live.body->GetPosition();
            b2Vec2 d{live.moveTarget.x - at.x, live.moveTarget.y - at.y};
            if (d.Length() > 0.9f * b2_maxTranslation) {
                // Further than one step may travel: jump there (contacts still see the new place).
                live.body->SetTransform({live.moveTarget.x, live.moveTarget.y}, live.body->GetAngle());
                // The jump leaves the linear velocity alone, so there is nothing to restore.
                r.linear = false;
            } else {
                // The velocity that covers the distance in one step: 0.5 units at 1/60 s gives 30
                // units per second, for this step only.
                live.body->SetLinearVelocity({d.x / dt, d.y / dt});
            }
        }
        if (live.hasRotationTarget) {
            float at = live.body->GetAngle();
            live.body->SetAngularVelocity((live.rotationTarget * kDegToRad - at) / dt);
        }
        live.body->SetAwake(true);
        // A target serves a single step; the next move needs a new one.
        live.hasMoveTarget = false;
        live.hasRotationTarget = false;
        restores.push_back(r);
    }
    // The 8 and 3 are Box2D's velocity and position iterations.
    world.Step(dt, 8, 3);
    for (auto& r : restores) {
        b2Body* body = PhysicsWorldAccess::live(*r.rb).body;
        if (!body) continue;
        // The velocity used to reach the target must not carry on, so the body gets back the one
        // it had before the step.
        if (r.linear) body->SetLinearVelocity(r.velocity);
        if (r.rotation) body->SetAngularVelocity(r.angular);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) writeBack(*bodies[i]);
    // Must be cleared before flush(), which returns at once while it is set.
    stepping = false;
    flush();
}

void PhysicsWorld::Impl::refilterAll() {
    for (auto* c : colliders) {
        if (auto* f = PhysicsWorldAccess::live(*c).fixture) f->Refilter();
    }
}

// Delivers the queued events in order. A handler that disables a collider gets back here through
// removeCollider(); that inner call returns at once, and the exit events it queued are picked up
// by this loop, which reads the size afresh each time.
void PhysicsWorld::Impl::flush() {
    if (flushing || stepping) return;
    flushing = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        // A copy, because handlers may add events and so move the vector's storage.
        Event e = events[i];
        dispatch(e);
    }
    events.clear();
    flushing = false;
}

namespace {

// Gathers the receivers before any is called, since handlers may change the component lists being
// walked. The Ref beside each raw pointer tells later whether that component still exists.
std::vector<std::pair<Ref<Component>, PhysicsContactReceiver*>> receiversOf(Collider2D& collider) {
    std::vector<std::pair<Ref<Component>, PhysicsContactReceiver*>> found;
    auto collect = [&](SceneObject& object) {
        for (const auto& c : object.components()) {
            if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<PhysicsContactReceiver*>(c.get())) found.emplace_back(Ref<Component>(c.get()), r);
        }
    };
    collect(collider.sceneObject());
    // A body on the collider's own object was covered by the first pass; collecting it again would
    // call its receivers twice.
    if (auto* rb = collider.attachedRigidbody(); rb && &rb->sceneObject() != &collider.sceneObject()) {
        collect(rb->sceneObject());
    }
    return found;
}

// Logs whatever a handler throws, so the remaining receivers still get their call. An exception
// escaping through flush() would also leave `flushing` set and block later deliveries.
template <class F>
void deliver(Component& receiver, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error("Error in " + typeName(receiver) + "." + hook + " on '" + receiver.name() + "': " + e.what());
    } catch (...) {
        Log::error("Unknown error in " + typeName(receiver) + "." + hook + " on '" + receiver.name() + "'");
    }
}

}  // namespace

void PhysicsWorld::Impl::dispatch(const Event& e) {
    auto side = [&](Collider2D& self, Collider2D& other, Vec2 relativeVelocity) {
        auto receivers = receiversOf(self);
        for (auto& [ref, bound] : receivers) {
            auto& receiver = bound;  // a plain reference: lambdas capture it on every compiler
            Component* component = ref.get();
            // An earlier handler for this same event may have destroyed or disabled this
            // component.
            if (!component || !component->isActiveAndEnabled()) continue;
            if (e.trigger) {
                if (e.begin) {
                    deliver(*component, "OnTriggerEnter2D", [&] { receiver->OnTriggerEnter2D(other); });
                } else {
                    deliver(*component, "OnTriggerExit2D", [&] { receiver->OnTriggerExit2D(other); });
                }
            } else {
                Collision2D collision{&other, &self, other.attachedRigidbody(), relativeVelocity, e.point};
                if (e.begin) {
                    deliver(*component, "OnCollisionEnter2D", [&] { receiver->OnCollisionEnter2D(collision); });
                } else {
                    deliver(*component, "OnCollisionExit2D", [&] { receiver->OnCollisionExit2D(collision); });
                }
            }
        }
    };
    Collider2D* a = e.a.get();
    Collider2D* b = e.b.get();
    if (!a || !b) return;
    side(*a, *b, e.relativeVelocity);
    // Read again because the first side's handlers may have destroyed either collider; the second
    // side is then skipped.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b) return;
    // Each side gets the other's velocity relative to its own. If the first moves at 3 and the
    // second rests, the first receives -3 and the second +3.
    side(*b, *a, e.relativeVelocity * -1.0f);
}

}  // namespace Vellum::Platform
