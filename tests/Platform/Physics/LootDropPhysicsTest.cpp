#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Support/EngineFixture.hpp"

using namespace Vellum::Platform;

namespace {

// The physics a home-screen loot drop goes through: pushed up, falling into
// the drop field (a trigger), frozen asleep and kinematic, picked by a finger-
// following catcher that does not wake it, then moved by code, which wakes it.
class LootDropPhysicsTest : public Vellum::Testing::EngineFixture {};

TEST_F(LootDropPhysicsTest, DropLandsFreezesIsCaughtAndWakesWhenFlown) {
    auto& world = PhysicsWorld::of(*engine);
    world.setLayerName(8, "LittleThings");

    auto& floor = engine->createObject("Floor");
    floor.transform().setPosition({0, -3});
    floor.addComponent<BoxCollider2D>().setSize({10, 0.5f});
    auto& field = engine->createObject("Cat Loot Manager");
    field.transform().setPosition({0, -2.2f});
    auto& fieldBox = field.addComponent<BoxCollider2D>();
    fieldBox.setSize({10, 1.5f});
    fieldBox.setIsTrigger(true);

    auto& catcher = engine->createObject("Cat Loot Catcher");
    auto& catcherBody = catcher.addComponent<Rigidbody2D>();
    catcherBody.setIsKinematic(true);
    auto& catcherBox = catcher.addComponent<BoxCollider2D>();
    catcherBox.setSize({0.6f, 0.6f});
    catcherBox.setIsTrigger(true);
    catcher.transform().setPosition({540, 960, 0});  // no touch: far outside the view

    auto& drop = engine->createObject("LittleThing");
    drop.setLayer(8);
    drop.transform().setPosition({0, -0.87f, -8});
    auto& body = drop.addComponent<Rigidbody2D>();
    auto& dropCircle = drop.addComponent<CircleCollider2D>();
    dropCircle.setRadius(0.2f);
    frames(1);
    body.AddForce({5, 20});  // one step of force: a small hop

    ASSERT_TRUE(stepUntil([&] { return body.IsTouching(fieldBox); }, 300)) << "it falls into the field";
    EXPECT_FALSE(body.IsSleeping()) << "still moving: not collectable";
    seconds(0.2);

    // The freeze.
    body.setVelocity({0, 0});
    body.Sleep();
    body.setIsKinematic(true);
    Vec3 restingAt = drop.transform().position();
    seconds(1.0);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(drop.transform().position(), restingAt);
    EXPECT_FLOAT_EQ(restingAt.z, -8.0f);
    EXPECT_FALSE(dropCircle.IsTouching(catcherBox));

    // The finger comes over it: the catcher touches the drop and does not wake it.
    catcher.transform().setPosition({restingAt.x, restingAt.y, 0});
    frames(2);
    EXPECT_TRUE(dropCircle.IsTouching(catcherBox));
    EXPECT_TRUE(body.IsSleeping());

    // The flight moves it by code every frame: it wakes at the first step.
    drop.transform().setPosition(restingAt + Vec3{0.05f, 0.05f, 0});
    EXPECT_FALSE(body.IsSleeping());
    frames(1);
    EXPECT_NEAR(drop.transform().position().x, restingAt.x + 0.05f, 1e-5f) << "a kinematic body stays where it was put";
}

}  // namespace
