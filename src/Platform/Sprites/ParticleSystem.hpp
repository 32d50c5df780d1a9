#pragma once

#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Render/Renderer.hpp"
#include "Platform/Render/Sprite.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Vellum::Platform {

class Collider2D;

struct Particle {
    Vec2 position{};         // world units
    Vec2 velocity{};         // world units per second
    float remainingLifetime = 0;
    float startLifetime = 0;
    float size = 0.1f;       // world units
    Color color{};
    std::uint32_t id = 0;    // stable while the particle lives
};

enum class ParticleSystemTriggerEventType { Enter, Exit, Inside, Outside };

// Components on the emitter's object that implement this hear, once per frame,
// that particles entered or left one of its trigger colliders.
class ParticleTriggerReceiver {
public:
    virtual ~ParticleTriggerReceiver() = default;
    virtual void OnParticleTrigger() = 0;
};

// A small emitter: particles born at the object's position (inside a circle of
// `shapeRadius`), flying out with a random speed and direction in a cone, pulled
// by gravity, fading over their life. Simulated on game time, drawn as sprites
// (or flat squares without one).
class ParticleSystem : public Renderer {
public:
    struct Trigger {
        bool enabled = false;
        std::vector<Ref<Collider2D>> colliders;
    };

    // Settings.
    float duration = 1;                 // seconds of one emission cycle
    bool looping = true;
    bool playOnAwake = false;
    float emissionRate = 10;            // particles per second
    int burstCount = 0;                 // particles at the start of every cycle
    int maxParticles = 200;
    float startLifetimeMin = 1, startLifetimeMax = 1;
    float startSpeedMin = 1, startSpeedMax = 1;
    float startSize = 0.1f;
    Color startColor{};
    float coneDirection = 90;           // degrees, 90 is up
    float coneAngle = 30;               // full spread in degrees
    float shapeRadius = 0;
    float gravityModifier = 0;          // times 9.81 downwards
    bool fadeOut = true;                // alpha falls to 0 over each particle's life
    std::shared_ptr<Sprite> sprite;
    Trigger trigger;
    // Called with the system when particles entered or left a trigger collider.
    std::function<void(ParticleSystem&)> onParticleTrigger;

    void Play();
    // Stops emitting; live particles fly out their lives unless `clear` (IsAlive tells).
    void Stop(bool clear = false);
    void Clear();
    // Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Inside a trigger callback: the particles of that kind of this frame, and
    // writing them back (a remaining lifetime of 0 or less kills a particle).
    int GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& out) const;
    void SetTriggerParticles(ParticleSystemTriggerEventType type, const std::vector<Particle>& particles);

    // Advances the simulation (the component does it every frame).
    void Simulate(float seconds);

    void Draw(DrawList& list) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void spawn();
    void runTrigger();
    bool insideTrigger(Vec2 p) const;

    std::vector<Particle> particles_;
    std::vector<bool> inside_;
    std::vector<Particle> entered_, exited_;
    bool playing_ = false;
    bool emitting_ = false;
    bool awoke_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;
    std::uint32_t nextId_ = 1;
};

}  // namespace Vellum::Platform
