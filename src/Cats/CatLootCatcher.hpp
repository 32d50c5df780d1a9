#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Physics/Collider2D.hpp"

#include <memory>
#include <vector>

namespace Vellum::Platform {
class Rigidbody2D;
struct Sprite;
}  // namespace Vellum::Platform

// An invisible collider that follows the first finger; resting drops it touches are
// picked up. With no finger on the screen it waits far outside the view.
class CatLootCatcher : public Vellum::Platform::Component {
public:
    static constexpr const char* kLootLayer = "LittleThings";

protected:
    void Start() override;
    void Update() override;

private:
    Vellum::Platform::Ref<Vellum::Platform::BoxCollider2D> collider_;
    Vellum::Platform::Ref<Vellum::Platform::Rigidbody2D> body_;
    std::vector<Vellum::Platform::Collider2D*> results_;
    Vellum::Platform::ContactFilter2D filter_;
};

// The 49 loot pictures the scene holds; nothing else reads them.
class LittleThingManager : public Vellum::Platform::Component {
public:
    static constexpr int kSlots = 49;
    std::vector<std::shared_ptr<Vellum::Platform::Sprite>> LittleThings = std::vector<std::shared_ptr<Vellum::Platform::Sprite>>(kSlots);
};

// Particles of its system die as they enter the system's trigger volume.
class PartcleCollector : public Vellum::Platform::Component {
protected:
    void Start() override;
};
