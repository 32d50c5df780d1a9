/*
 * Moves the loot collider to the first touch on every update, and kills particles as they enter
 * their system's trigger. The two components are independent: one polls input, while the other
 * installs a callback in Start.
 */
#include "Cats/CatLootCatcher.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/PhysicsWorld.hpp"
#include "Platform/Physics/Rigidbody2D.hpp"
#include "Platform/Render/Screen.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"

using namespace Vellum::Platform;

void CatLootCatcher::Start() {
    collider_.reset(getComponent<BoxCollider2D>());
    body_.reset(getComponent<Rigidbody2D>());
    results_.reserve(10);
    // The mask is a bit per layer, so layer 3 gives 8. A negative layer number is raised to 0
    // first, since shifting by it would be undefined.
    if (auto* world = PhysicsWorld::find(engine())) filter_.SetLayerMask(1u << std::max(0, world->NameToLayer(kLootLayer)));
}

void CatLootCatcher::Update() {
    auto* collider = collider_.get();
    if (!collider || !collider->isActiveAndEnabled()) return;
    // Without a touch or a main camera, the screen size in pixels serves as the world position.
    Vec3 target{static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0};
    if (Input::touchCount() > 0) {
        if (Camera* camera = Camera::main()) {
            const Touch touch = Input::GetTouch(0);
            target = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
            target.z = 0;
        }
    }
    transform().setPosition(target);
}

void PartcleCollector::Start() {
    auto* system = getComponent<ParticleSystem>();
    if (!system) return;
    system->onParticleTrigger = [](ParticleSystem& particles) {
        std::vector<Particle> entered;
        particles.GetTriggerParticles(ParticleSystemTriggerEventType::Enter, entered);
        for (Particle& particle : entered) {
            particle.remainingLifetime = 0;
            Log::info("Got 1 particle");
        }
        // The changed copies must be handed back for the zero lifetime to take effect.
        particles.SetTriggerParticles(ParticleSystemTriggerEventType::Enter, entered);
    };
}
