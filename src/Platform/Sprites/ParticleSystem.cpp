/*
 * Simulates and draws a small set of particles held in one vector, with a second vector of flags
 * telling which were inside a trigger collider at the last check. Both must keep the same length
 * and order, so every add, removal and clear touches both. A simulation step ages and moves the
 * living, emits new ones, then compares each position with the colliders and calls the listeners.
 * Listeners read copies of the particles and write changes back by id.
 */
#include "Platform/Sprites/ParticleSystem.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/Collider2D.hpp"
#include "Platform/TypeName.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

void ParticleSystem::OnEnable() {
    // Only the first enabling can start play; switching the component off and on again does not.
    if (playOnAwake && !awoke_) Play();
    awoke_ = true;
}

void ParticleSystem::Update() { Simulate(engine().time().deltaTime()); }

void ParticleSystem::Play() {
    // Does nothing while still emitting. A one-shot system that has finished emitting but has live
    // particles passes this test and begins a new cycle.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

// Playing ends at once even when particles remain; Simulate() goes on moving them until they die.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
    inside_.clear();
}

void ParticleSystem::Emit(int count) {
    // What exceeds the limit is dropped, not postponed: with 195 alive and a limit of 200,
    // Emit(10) adds 5.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
    RandomSource& random = engine().random();
    Particle p;
    Vec3 at = transform().position();
    p.position = {at.x, at.y};
    if (shapeRadius > 0) {
        float a = random.range(0.0f, 360.0f) * kDegToRad;
        // The square root spreads births evenly over the disc. A draw of 0.25 gives half the
        // radius, and that inner circle holds a quarter of the area.
        float r = shapeRadius * std::sqrt(random.range(0.0f, 1.0f));
        p.position = p.position + Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    // The cone is centred on its direction and turns with the object: direction 90 and angle 30
    // give 75 to 105 degrees before the object's rotation.
    float direction = (coneDirection + transform().rotation() + random.range(-coneAngle * 0.5f, coneAngle * 0.5f)) * kDegToRad;
    float speed = random.range(startSpeedMin, startSpeedMax);
    p.velocity = {std::cos(direction) * speed, std::sin(direction) * speed};
    // The lower bound keeps the start lifetime above 0, since fading divides by it.
    p.startLifetime = std::max(0.01f, random.range(startLifetimeMin, startLifetimeMax));
    p.remainingLifetime = p.startLifetime;
    p.size = startSize;
    p.color = startColor;
    p.id = nextId_++;
    particles_.push_back(p);
    // Starts as outside, so a particle born within a collider counts as entering at its first
    // check.
    inside_.push_back(false);
}

void ParticleSystem::Simulate(float seconds) {
    if (seconds < 0) seconds = 0;
    // Age and move the living.
    const float gravity = -9.81f * gravityModifier;
    // Survivors are moved down in place. The write index never passes the read index, so nothing
    // unread is overwritten and the order stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= 0) continue;
        p.velocity.y += gravity * seconds;
        p.position = p.position + p.velocity * seconds;
        // Computed from the start colour, not the current one, so the fade is linear: 1 second
        // left of 2 gives half the alpha.
        if (fadeOut) p.color.a = startColor.a * std::clamp(p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
        particles_[kept] = p;
        inside_[kept] = inside_[i];
        ++kept;
    }
    particles_.resize(kept);
    inside_.resize(kept);

    if (playing_ && emitting_) {
        cycleTime_ += seconds;
        // Fractions of a particle are carried over. At 10 per second and steps of 0.016 the debt
        // grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
        emitDebt_ += emissionRate * seconds;
        int count = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(count);
        Emit(count);
        if (cycleTime_ >= duration) {
            if (looping) {
                // The overshoot is kept so cycles do not drift: 1.05 with a duration of 1
                // continues at 0.05. A step spanning several cycles still gives one burst. The
                // minimum avoids a division by 0.
                cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
                if (burstCount > 0) Emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    // A one-shot system counts as playing until its last particle is gone.
    if (!emitting_ && particles_.empty()) playing_ = false;
    if (trigger.enabled) runTrigger();
}

bool ParticleSystem::insideTrigger(Vec2 p) const {
    for (const auto& ref : trigger.colliders) {
        if (Collider2D* c = ref.get(); c && c->OverlapPoint(p)) return true;
    }
    return false;
}

// Particles that died in this step were removed before this runs, so dying inside a collider does
// not count as leaving it.
void ParticleSystem::runTrigger() {
    entered_.clear();
    exited_.clear();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        bool now = insideTrigger(particles_[i].position);
        if (now && !inside_[i]) entered_.push_back(particles_[i]);
        if (!now && inside_[i]) exited_.push_back(particles_[i]);
        inside_[i] = now;
    }
    if (entered_.empty() && exited_.empty()) return;
    // Runs before the components are called, so they see whatever it wrote back.
    if (onParticleTrigger) onParticleTrigger(*this);
    std::vector<Ref<Component>> receivers;
    for (const auto& c : sceneObject().components()) {
        if (c && !c->isDestroyed() && dynamic_cast<ParticleTriggerReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    // The references are collected first and checked again here, because an earlier callback may
    // have destroyed or disabled a component.
    for (auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        try {
            dynamic_cast<ParticleTriggerReceiver*>(c)->OnParticleTrigger();
        } catch (const std::exception& e) {
            Log::error("Error in " + typeName(*c) + ".OnParticleTrigger on '" + c->name() + "': " + e.what());
        }
    }
    // Particles killed by the callback go now.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        if (particles_[i].remainingLifetime <= 0) continue;
        particles_[kept] = particles_[i];
        inside_[kept] = inside_[i];
        ++kept;
    }
    particles_.resize(kept);
    inside_.resize(kept);
    // Repeated from Simulate() because the callbacks may have killed the last particles since that
    // check.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

// Enter and Exit give the copies taken before the callbacks, while Inside and Outside are built
// from the live particles and so include earlier write-backs.
int ParticleSystem::GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& out) const {
    out.clear();
    switch (type) {
        case ParticleSystemTriggerEventType::Enter: out = entered_; break;
        case ParticleSystemTriggerEventType::Exit: out = exited_; break;
        case ParticleSystemTriggerEventType::Inside:
        case ParticleSystemTriggerEventType::Outside:
            for (std::size_t i = 0; i < particles_.size(); ++i) {
                bool in = inside_[i];
                if (in == (type == ParticleSystemTriggerEventType::Inside)) out.push_back(particles_[i]);
            }
            break;
    }
    return static_cast<int>(out.size());
}

void ParticleSystem::SetTriggerParticles(ParticleSystemTriggerEventType, const std::vector<Particle>& changed) {
    for (const auto& c : changed) {
        for (auto& p : particles_) {
            // Matching by id works even if positions in the vector have shifted. The whole
            // particle is replaced, an id no longer alive is ignored, and the event type plays no
            // part.
            if (p.id == c.id) {
                p = c;
                break;
            }
        }
    }
}

void ParticleSystem::Draw(DrawList& list) {
    SortKey key = sortKey();
    for (const auto& p : particles_) {
        if (sprite && sprite->texture) {
            Vec2 natural = sprite->worldSize();
            // Scales the sprite so its width equals the particle's size and its proportions stay:
            // a 2 by 1 sprite at size 0.1 gets 0.05 and is drawn 0.1 by 0.05.
            float k = natural.x > 0 ? p.size / natural.x : 1;
            list.sprite(DrawSpace::World, key, *sprite, p.position, 0, {k, k}, p.color);
        } else {
            list.fill(DrawSpace::World, key, {p.position.x - p.size * 0.5f, p.position.y - p.size * 0.5f, p.size, p.size},
                      p.color);
        }
    }
}

}  // namespace Vellum::Platform
