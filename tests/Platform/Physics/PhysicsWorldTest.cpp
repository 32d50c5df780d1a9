/*
 * Runs small scenes through the physics world and checks where bodies end up, when they sleep and
 * which contact callbacks arrive. A test builds objects from colliders and bodies, advances the
 * engine by frames or seconds, then reads transforms, queries or the lines a ContactLog has
 * gathered. Several checks are made with no frame in between on purpose: waking, layer changes,
 * moved shapes and disabled colliders have to show at once, while motion needs a step.
 */
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Support/EngineFixture.hpp"

#include <string>
#include <vector>

using namespace Vellum::Platform;

namespace {

// Records the contact callbacks its object receives.
class ContactLog : public Component, public PhysicsContactReceiver {
public:
    void OnTriggerEnter2D(Collider2D& other) override { lines.push_back("trigger enter " + other.name()); }
    void OnTriggerExit2D(Collider2D& other) override { lines.push_back("trigger exit " + other.name()); }
    void OnCollisionEnter2D(const Collision2D& c) override { lines.push_back("collision enter " + c.collider->name()); }
    void OnCollisionExit2D(const Collision2D& c) override { lines.push_back("collision exit " + c.collider->name()); }
    std::vector<std::string> lines;
};

class PhysicsTest : public Vellum::Testing::EngineFixture {
protected:
    // A collider with no Rigidbody2D is static, so the ground holds things up without falling
    // itself. It is 1 high and centred on y, which puts its top face at y + 0.5.
    SceneObject& ground(float y = 0, float width = 20) {
        auto& o = engine->createObject("Ground");
        o.transform().setPosition({0, y, 0});
        o.addComponent<BoxCollider2D>().setSize({width, 1});
        return o;
    }
    // The box is 0.5 on a side, so at rest its centre sits 0.25 above whatever carries it.
    SceneObject& box(const char* name, Vec3 at, RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        auto& o = engine->createObject(name);
        o.transform().setPosition(at);
        o.addComponent<Rigidbody2D>().setBodyType(type);
        o.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
        return o;
    }
};

TEST_F(PhysicsTest, DroppedBodyFallsComesToRestAndSleeps) {
    ground();
    auto& crate = box("Crate", {0, 3, 5});
    auto& body = *crate.getComponent<Rigidbody2D>();
    EXPECT_FALSE(body.IsSleeping());

    seconds(0.3);
    EXPECT_LT(crate.transform().position().y, 2.8f) << "it falls";
    EXPECT_LT(body.velocity().y, -1.0f);
    EXPECT_FLOAT_EQ(crate.transform().position().z, 5.0f) << "depth is left alone";

    // The limit of 600 steps makes a body that never settles fail the test instead of hanging it.
    ASSERT_TRUE(stepUntil([&] { return body.IsSleeping(); }, 600)) << "it settles and sleeps";
    // Resting on the ground's top face (y 0.5) with its half height of 0.25.
    EXPECT_NEAR(crate.transform().position().y, 0.75f, 0.02f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 1e-4f);
    EXPECT_TRUE(body.IsTouching(*engine->find("Ground")->getComponent<Collider2D>()));

    // A sleeping body must not creep, so the height is compared with the one it fell asleep at and
    // not with the ideal 0.75.
    float restY = crate.transform().position().y;
    seconds(1.0);
    EXPECT_TRUE(body.IsSleeping()) << "nothing wakes it";
    EXPECT_FLOAT_EQ(crate.transform().position().y, restY);
}

TEST_F(PhysicsTest, SleepingBodyStaysAsleepWhenMadeKinematicAndWakesWhenMovedByCode) {
    auto& crate = box("Drop", {0, 2});
    auto& body = *crate.getComponent<Rigidbody2D>();
    seconds(0.2);
    body.setVelocity({0, 0});
    body.Sleep();
    // The order matters here: the body is already asleep when its type changes, and the change
    // must not wake it.
    body.setIsKinematic(true);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_TRUE(body.isKinematic());

    float y = crate.transform().position().y;
    seconds(1.0);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_FLOAT_EQ(crate.transform().position().y, y) << "a kinematic body ignores gravity";

    crate.transform().setPosition({1, 1, 0});
    // Checked before a frame runs, so the wake has to come from the transform change itself and
    // not from the next step.
    EXPECT_FALSE(body.IsSleeping()) << "moving the transform wakes the body at once";
    frames(1);
    EXPECT_NEAR(body.position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, ForceAndVelocityWakeASleepingBody) {
    auto& crate = box("Crate", {0, 0});
    auto& body = *crate.getComponent<Rigidbody2D>();
    // Without gravity the force and the velocity below are the sole causes of movement.
    body.setGravityScale(0);
    body.Sleep();
    seconds(0.1);
    // The sleep has to outlast some frames first, or the wake checks below would prove nothing.
    ASSERT_TRUE(body.IsSleeping());

    body.AddForce({0, 200});
    EXPECT_FALSE(body.IsSleeping());
    frames(2);
    EXPECT_GT(crate.transform().position().y, 0.0f);

    // Put back to sleep so that setVelocity is shown to wake the body by itself, without help from
    // the earlier force.
    body.Sleep();
    body.setVelocity({3, 0});
    EXPECT_FALSE(body.IsSleeping());
    float x = crate.transform().position().x;
    seconds(0.5);
    // 3 units a second for 0.5 seconds is 1.5 units; one step covers 0.05, so the tolerance allows
    // for about two steps.
    EXPECT_NEAR(crate.transform().position().x - x, 1.5f, 0.1f);
}

TEST_F(PhysicsTest, TriggerReportsEnterAndExitOncePerPass) {
    auto& zone = engine->createObject("Zone");
    zone.transform().setPosition({0, 0});
    auto& zoneCollider = zone.addComponent<BoxCollider2D>();
    // The zone spans y -0.5 to 0.5, and the ball starts with its lower edge at 1.8, so it begins
    // outside and has to cross both faces.
    zoneCollider.setSize({4, 1});
    zoneCollider.setIsTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();

    auto& ball = engine->createObject("Ball");
    ball.transform().setPosition({0, 2});
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>().setRadius(0.2f);
    auto& ballLog = ball.addComponent<ContactLog>();

    seconds(2.0);  // falls through the zone and well below it
    EXPECT_LT(ball.transform().position().y, -3.0f) << "a trigger does not hold the ball";
    // The ball overlaps the zone for several steps, but the whole lists are compared, so a
    // repeated enter would fail.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"trigger enter Ball", "trigger exit Ball"}));
    EXPECT_EQ(ballLog.lines, (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone"}));
}

TEST_F(PhysicsTest, DisablingAColliderInsideATriggerReportsTheExit) {
    auto& zone = engine->createObject("Zone");
    auto& zoneCollider = zone.addComponent<BoxCollider2D>();
    zoneCollider.setSize({4, 4});
    zoneCollider.setIsTrigger(true);
    auto& zoneLog = zone.addComponent<ContactLog>();

    auto& crate = box("Crate", {0, 0});
    // Kept weightless so that the crate stays inside the zone and the exit can come from nothing
    // but the deactivation.
    crate.getComponent<Rigidbody2D>()->setGravityScale(0);
    frames(2);
    ASSERT_EQ(zoneLog.lines, std::vector<std::string>{"trigger enter Crate"});
    EXPECT_TRUE(zoneCollider.IsTouching(*crate.getComponent<Collider2D>()));

    crate.SetActive(false);
    // No frame runs after SetActive(false): the exit is reported from within that call.
    EXPECT_EQ(zoneLog.lines, (std::vector<std::string>{"trigger enter Crate", "trigger exit Crate"}));
    EXPECT_FALSE(zoneCollider.IsTouching(*crate.getComponent<Collider2D>()));

    crate.SetActive(true);
    frames(2);
    // Coming back counts as a fresh pass: enter, exit and enter again make three lines.
    EXPECT_EQ(zoneLog.lines.size(), 3u);
    engine->destroy(crate);
    frames(2);
    EXPECT_EQ(zoneLog.lines.back(), "trigger exit Crate") << "destroying reports the exit too";
}

TEST_F(PhysicsTest, CollisionCallbacksReachBothSides) {
    auto& floor = ground();
    auto& floorLog = floor.addComponent<ContactLog>();
    auto& crate = box("Crate", {0, 1.5f});
    auto& crateLog = crate.addComponent<ContactLog>();
    seconds(1.0);
    ASSERT_FALSE(floorLog.lines.empty());
    // The first line alone is checked, since a bounce may add further exits and enters behind it.
    EXPECT_EQ(floorLog.lines.front(), "collision enter Crate");
    EXPECT_EQ(crateLog.lines.front(), "collision enter Ground");
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndDoNotTouch) {
    auto& world = PhysicsWorld::of(*engine);
    world.setLayerName(8, "LittleThings");
    world.setLayerName(9, "Floor");
    EXPECT_EQ(world.NameToLayer("LittleThings"), 8);
    EXPECT_EQ(world.NameToLayer("Nothing"), -1);
    // An unknown name adds no bit to the mask. Its index of -1 must not be used as a shift, so the
    // result is 256 + 512 = 768.
    EXPECT_EQ(world.GetMask({"LittleThings", "Floor", "Nothing"}), (1u << 8) | (1u << 9));
    world.IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the rule holds for the pair in either order.
    EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));

    auto& floor = ground();
    floor.setLayer(9);
    auto& crate = box("Crate", {0, 1});
    // The layer changes after the collider has been added, so the change has to reach a shape that
    // already exists.
    crate.setLayer(8);
    seconds(1.0);
    EXPECT_LT(crate.transform().position().y, -1.0f) << "fell through the floor";

    crate.transform().setPosition({0, 0});
    // The crate now lies inside the floor, so the layer rule decides the answer. Lifting the rule
    // turns it to true without a step.
    EXPECT_FALSE(crate.getComponent<Collider2D>()->IsTouching(*floor.getComponent<Collider2D>()));
    world.IgnoreLayerCollision(8, 9, false);
    EXPECT_TRUE(crate.getComponent<Collider2D>()->IsTouching(*floor.getComponent<Collider2D>()));

    // A query filtered to one layer keeps only that layer's shapes.
    auto& catcher = engine->createObject("Catcher");
    auto& catcherBox = catcher.addComponent<BoxCollider2D>();
    catcherBox.setSize({4, 4});
    catcherBox.setIsTrigger(true);
    ContactFilter2D filter;
    filter.SetLayerMask(world.GetMask({"LittleThings"}));
    std::vector<Collider2D*> found;
    EXPECT_EQ(catcherBox.OverlapCollider(filter, found), 1);
    EXPECT_EQ(found, std::vector<Collider2D*>{crate.getComponent<Collider2D>()});
    // The count of 2 is the crate and the floor; the catcher does not find itself, even with no
    // filter.
    EXPECT_EQ(catcherBox.OverlapCollider(ContactFilter2D{}, found), 2) << "unfiltered: the floor too";
}

TEST_F(PhysicsTest, OverlapPointFollowsPositionRotationScaleAndOffset) {
    auto& parent = engine->createObject("Parent");
    parent.transform().setPosition({10, 0});
    parent.transform().setLocalScale({2, 2, 1});
    auto& target = engine->createObject("Target", &parent);
    // The angle is in degrees. A quarter turn swaps the box's width and height in the world.
    target.transform().setLocalRotation(90);
    auto& collider = target.addComponent<BoxCollider2D>();
    collider.setSize({2, 0.5f});  // 4 x 1 in the world, turned upright: x 9.5..10.5, y -2..2
    auto& circleObject = engine->createObject("Circle");
    auto& circle = circleObject.addComponent<CircleCollider2D>();
    circle.setRadius(1);
    // The offset puts the circle's centre at (0, 3), so it covers y 2 to 4 and leaves out its own
    // object's origin.
    circle.setOffset({0, 3});

    struct Case {
        Vec2 point;
        bool inBox;
        bool inCircle;
    };
    // The points lie just inside and just outside the edges: 1.9 and 2.1 around the box's top at y
    // 2, 10.6 beyond its side at x 10.5.
    for (auto c : {Case{{10, 0}, true, false}, Case{{10, 1.9f}, true, false}, Case{{10, 2.1f}, false, false},
                   Case{{10.6f, 0}, false, false}, Case{{0, 3.9f}, false, true}, Case{{0, 0}, false, false}}) {
        EXPECT_EQ(collider.OverlapPoint(c.point), c.inBox) << c.point.x << "," << c.point.y;
        EXPECT_EQ(circle.OverlapPoint(c.point), c.inCircle) << c.point.x << "," << c.point.y;
    }
    // The bounds enclose the turned and scaled shape, hence 1 x 4 and not the 2 x 0.5 that was
    // set.
    auto b = collider.bounds();
    EXPECT_NEAR(b.size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size.y, 4.0f, 1e-4f);

    parent.transform().setPosition({0, 0});
    EXPECT_TRUE(collider.OverlapPoint({0, 1.5f})) << "a static shape follows its object";
    // The box now reaches up to y 2, where the circle begins, so at y 1.5 the world query has one
    // collider to find.
    EXPECT_EQ(PhysicsWorld::of(*engine).OverlapPoint({0, 1.5f}), &collider);

    collider.setEnabled(false);
    EXPECT_FALSE(collider.OverlapPoint({0, 1.5f})) << "a disabled collider contains nothing";
}

TEST_F(PhysicsTest, MovePositionCarriesACatcherIntoATrigger) {
    auto& zone = engine->createObject("Drop");
    auto& zoneCollider = zone.addComponent<CircleCollider2D>();
    zoneCollider.setRadius(0.3f);
    auto& zoneLog = zone.addComponent<ContactLog>();

    auto& catcher = engine->createObject("Catcher");
    catcher.transform().setPosition({5, 5});
    auto& body = catcher.addComponent<Rigidbody2D>();
    body.setBodyType(RigidbodyType2D::Dynamic);
    body.setGravityScale(0);
    auto& catcherCollider = catcher.addComponent<BoxCollider2D>();
    // Here the catcher is the trigger and the zone is solid; one trigger in the pair is enough for
    // trigger callbacks on the zone's side.
    catcherCollider.setIsTrigger(true);

    EXPECT_FALSE(catcherCollider.IsTouching(zoneCollider));
    // The target is about 7 units away and must still be reached within a single step.
    body.MovePosition({0, 0});
    frames(1);
    EXPECT_NEAR(catcher.transform().position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(catcher.transform().position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 1e-5f) << "the move leaves no velocity behind";
    // The overlap is reported in the step after the arrival, so one more frame is needed.
    frames(1);
    EXPECT_TRUE(catcherCollider.IsTouching(zoneCollider));
    EXPECT_EQ(zoneLog.lines, std::vector<std::string>{"trigger enter Catcher"});

    // Covering 0.5 in a sixtieth of a second takes about 30 units a second.
    body.MovePosition({0.5f, 0.1f});  // a short move travels by velocity within the step
    frames(1);
    EXPECT_NEAR(catcher.transform().position().x, 0.5f, 1e-3f);
    EXPECT_NEAR(catcher.transform().position().y, 0.1f, 1e-3f);
}

TEST_F(PhysicsTest, ShapesJoinTheNearestBodyAboveThem) {
    ground();
    // A shape made first is static; a body added later takes it over.
    auto& crate = engine->createObject("Crate");
    crate.transform().setPosition({0, 3});
    crate.addComponent<BoxCollider2D>().setSize({0.5f, 0.5f});
    seconds(0.5);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f);
    auto& body = crate.addComponent<Rigidbody2D>();
    // A shape on a child rides on the parent's body: the pair rests on the child's foot.
    auto& foot = engine->createObject("Foot", &crate);
    foot.transform().setLocalPosition({0, -1, 0});
    foot.addComponent<CircleCollider2D>().setRadius(0.25f);
    EXPECT_EQ(foot.getComponent<Collider2D>()->attachedRigidbody(), &body);
    ASSERT_TRUE(stepUntil([&] { return body.IsSleeping(); }, 600));
    // The foot's radius of 0.25 on the ground's top at 0.5 gives 0.75. The crate rides 1 higher at
    // 1.75, with its own box clear of the ground.
    EXPECT_NEAR(foot.transform().position().y, 0.75f, 0.02f);
    EXPECT_NEAR(crate.transform().position().y, 1.75f, 0.02f);

    // Without the body the shapes are static again where they stand.
    body.setEnabled(false);
    EXPECT_EQ(foot.getComponent<Collider2D>()->attachedRigidbody(), nullptr);
    seconds(0.5);
    EXPECT_NEAR(crate.transform().position().y, 1.75f, 0.02f);
    EXPECT_TRUE(foot.getComponent<Collider2D>()->OverlapPoint({0, 0.75f}));
}

TEST_F(PhysicsTest, TheWorldMadeWhileTheEngineWalksItsSystemsJoinsNextFrame) {
    // Like a click handler run by the UI's system that enables the first collider.
    class Spawner : public EngineSystem {
    public:
        explicit Spawner(Engine& e) : engine(e) {}
        void beginFrame() override {
            // beginFrame runs on each frame, and the flag keeps it to one crate.
            if (done) return;
            done = true;
            auto& o = engine.createObject("Crate");
            o.transform().setPosition({0, 5});
            o.addComponent<Rigidbody2D>();
            o.addComponent<BoxCollider2D>();
        }
        Engine& engine;
        bool done = false;
    };
    class Quiet : public EngineSystem {};
    // The spawner goes in ahead of Quiet, so the engine still has a system to visit after the
    // physics world has been made. Adding the world straight into the list being walked could
    // invalidate that walk.
    engine->addSystem(std::make_unique<Spawner>(*engine));
    engine->addSystem(std::make_unique<Quiet>());  // the walk goes on past the spawner
    frames(1);
    ASSERT_NE(PhysicsWorld::find(*engine), nullptr) << "usable at once";
    seconds(0.5);
    EXPECT_LT(engine->find("Crate")->transform().position().y, 4.0f) << "and stepping from the next frame";
}

TEST_F(PhysicsTest, ACopiedTemplateGetsItsOwnBody) {
    ground();
    auto& crate = box("Crate", {0, 3});
    crate.SetActive(false);
    auto& copy = engine->instantiate(crate);
    // The copy starts inactive like its template, so it can be placed before it is switched on and
    // its body starts at the new spot.
    copy.transform().setPosition({2, 2});
    copy.SetActive(true);
    seconds(2.0);
    EXPECT_NEAR(copy.transform().position().y, 0.75f, 0.02f);
    EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f) << "the inactive template stays put";
    // An inactive object has no body in the world, so the copy's is the one counted.
    EXPECT_EQ(PhysicsWorld::of(*engine).bodyCount(), 1u);
}

TEST_F(PhysicsTest, ACollisionCallbackMayDestroyObjects) {
    class Destroyer : public Component, public PhysicsContactReceiver {
    public:
        // Destroys the other object while contacts are still being reported, so the world must
        // cope with shapes and bodies vanishing in the middle of that.
        void OnCollisionEnter2D(const Collision2D& c) override { engine().destroy(c.collider->sceneObject()); }
    };
    auto& floor = ground();
    floor.addComponent<Destroyer>();
    // The heights run from 1.0 to 2.2 in steps of 0.3, so the crates land at different times. They
    // stand 1 apart and are 0.5 wide, so they do not touch each other.
    for (int i = 0; i < 5; ++i) box("Crate", {static_cast<float>(i), 1.0f + static_cast<float>(i) * 0.3f});
    seconds(2.0);
    EXPECT_EQ(engine->find("Crate"), nullptr);
    EXPECT_EQ(PhysicsWorld::of(*engine).bodyCount(), 0u);
}

}  // namespace
