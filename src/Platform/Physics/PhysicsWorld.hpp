#pragma once

#include "Platform/EngineSystem.hpp"
#include "Platform/Math.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class Engine;
class Collider2D;
class Rigidbody2D;

// The 2D physics of the scenes: one world per engine, stepped at a fixed step
// from the frame's game time before any Update runs. Rigid bodies and colliders
// register themselves while they are active and enabled; their scene objects'
// transforms drive the bodies (a transform moved by code teleports and wakes its
// body) and receive the simulated poses back after every step.
//
// Layers are the scene objects' layer numbers (0..31). Each may carry a name;
// the collision matrix says which pairs of layers meet at all (contacts,
// trigger callbacks and IsTouching).
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int kLayerCount = 32;

    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // The engine's physics world, added to the engine on first use.
    static PhysicsWorld& of(Engine& engine);
    static PhysicsWorld* find(const Engine& engine);

    void beginFrame() override;

    // Runs one simulation step of exactly `seconds` (and the callbacks it raises).
    void simulate(float seconds);

    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float seconds);
    // At most this many steps per frame, so a long frame cannot snowball.
    int maxStepsPerFrame() const { return maxStepsPerFrame_; }
    void setMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);

    // Layers: names and the collision matrix (every pair collides by default).
    void setLayerName(int layer, std::string name);
    int NameToLayer(std::string_view name) const;  // -1 when no layer has the name
    std::string LayerToName(int layer) const;      // "" for an unnamed layer
    // A mask with the bit of each named layer set; unknown names are skipped.
    std::uint32_t GetMask(std::initializer_list<std::string_view> names) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool layersCollide(int layerA, int layerB) const;

    // World queries over active, enabled colliders (triggers included).
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = ~0u);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point, std::uint32_t layerMask = ~0u);

    std::size_t bodyCount() const;
    std::uint64_t stepCount() const { return stepCount_; }

    // Used by the physics components; not for game code.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    int maxStepsPerFrame_ = 5;
    double accumulator_ = 0;
    std::uint64_t stepCount_ = 0;
    std::array<std::string, kLayerCount> layerNames_{};
    std::array<std::uint32_t, kLayerCount> collisionMask_{};
};

}  // namespace Vellum::Platform
