/*
 * Sets up what the cat's drops need on the home screen, in order: the layer rules, the trigger
 * field with a solid floor and walls around it, the finger's catcher, and the drop manager with
 * its template. The field, floor and walls are all placed from the same three constants, so
 * changing one of those moves them together. This code only builds; once it returns, the
 * components it added do the work.
 */
#include "Scenes/HomeLoot.hpp"

#include "Cats/CatDropManager.hpp"
#include "Cats/CatLootCatcher.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Cats/LootSound.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"

namespace Vellum::Scenes {

using namespace Platform;

namespace {

// The floor between the cat's feet and the navigation, in world units.
constexpr float kFieldTop = -1.7f;
constexpr float kFieldBottom = -3.4f;
constexpr float kFieldHalfWidth = 2.6f;
constexpr const char* kDefaultDropPicture = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/cookie.png";

void setUpLayers(Engine& engine) {
    PhysicsWorld& world = PhysicsWorld::of(engine);
    world.setLayerName(kCatLayer, "Cat");
    world.setLayerName(kLootLayer, CatLootCatcher::kLootLayer);
    // Drops fly through the cat and each other; they meet the field, the floor and the catcher.
    world.IgnoreLayerCollision(kLootLayer, kLootLayer);
    // This rule covers just the cat's and the drops' layers, so anything a drop must meet has to
    // stay off both.
    world.IgnoreLayerCollision(kLootLayer, kCatLayer);
}

SceneObject& dropTemplate(Engine& engine, SceneObject& manager) {
    SceneObject& drop = engine.createObject("LittleThing", &manager);
    drop.setLayer(kLootLayer);
    auto& body = drop.addComponent<Rigidbody2D>();
    body.setMass(0.45f);
    body.setDrag(1.5f);
    body.setFreezeRotation(true);
    drop.addComponent<CircleCollider2D>().setRadius(0.26f);
    drop.addComponent<LittleThingDrop>().jumpForce = 140;

    SceneObject& picture = engine.createObject("Picture", &drop);
    auto& renderer = picture.addComponent<SpriteRenderer>();
    renderer.sortingOrder = 5;  // in front of the cat it falls from
    if (auto* cache = textureCache()) {
        auto loaded = cache->loadSprite(kDefaultDropPicture);
        // Without a texture cache, or when the load fails, the template simply keeps no default
        // picture and is still returned.
        if (loaded.success) LittleThingDrop::fitPicture(renderer, loaded.sprite);
    }
    // Inactive, so the template itself neither falls nor shows.
    drop.SetActive(false);
    return drop;
}

}  // namespace

void buildLootField(Engine& engine) {
    setUpLayers(engine);

    SceneObject& field = engine.createObject(LittleThingDrop::kDropField);
    // The centre is halfway between top and bottom: (-1.7 - 3.4) / 2 = -2.55, for a box 5.2 wide
    // and 1.7 high.
    field.transform().setPosition({0, (kFieldTop + kFieldBottom) / 2, 0});
    auto& fieldBox = field.addComponent<BoxCollider2D>();
    fieldBox.setSize({2 * kFieldHalfWidth, kFieldTop - kFieldBottom});
    fieldBox.setIsTrigger(true);

    // Drops still falling when their wait runs out come to rest on the floor.
    SceneObject& floor = engine.createObject("Cat Loot Floor");
    // The floor box is 0.5 high, so a centre 0.25 below the field puts its upper edge exactly at
    // -3.4.
    floor.transform().setPosition({0, kFieldBottom - 0.25f, 0});
    floor.addComponent<BoxCollider2D>().setSize({2 * kFieldHalfWidth + 2, 0.5f});
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& wall = engine.createObject("Cat Loot Wall");
        // The same trick sideways: centres at -2.85 and 2.85 put the inner faces at the field's
        // edges, 2.6 from the middle. The floor reaches 3.6 each way, so it runs on under both
        // walls.
        wall.transform().setPosition({side * (kFieldHalfWidth + 0.25f), 0, 0});
        wall.addComponent<BoxCollider2D>().setSize({0.5f, 8});
    }

    SceneObject& catcher = engine.createObject(LittleThingDrop::kCatcher);
    // Layer 9, apart from the cat's 7 and the drops' 8, so neither ignore rule keeps drops from
    // meeting the catcher.
    catcher.setLayer(kCatLayer + 2);
    auto& catcherBody = catcher.addComponent<Rigidbody2D>();
    // Kinematic, so gravity and collisions do not move it; as a trigger, its box notices drops
    // without pushing them.
    catcherBody.setBodyType(RigidbodyType2D::Kinematic);
    auto& catcherBox = catcher.addComponent<BoxCollider2D>();
    catcherBox.setSize({0.7f, 0.7f});
    catcherBox.setIsTrigger(true);
    catcher.addComponent<CatLootCatcher>();
    engine.createObject("Little Things").addComponent<LittleThingManager>();

    SceneObject& managerObject = engine.createObject("CatDropManager");
    auto& sound = managerObject.addComponent<AudioSource>();
    sound.outputAudioMixerGroup = "sfx";
    auto& manager = managerObject.addComponent<CatDropManager>();
    manager.LittleThing = &dropTemplate(engine, managerObject);
    managerObject.addComponent<LootSound>();
}

}  // namespace Vellum::Scenes
