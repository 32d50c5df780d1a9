#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/Sprites/Animator.hpp"

#include <string>

namespace Vellum::Platform {
class AudioSource;
class Collider2D;
}  // namespace Vellum::Platform

class AdventureManager;

// Sits on the map's building: a touch that begins on its collider posts "Tapped Building";
// the building's animation calls back for the collider and the three sounds.
class AdventureTapController : public Vellum::Platform::Component, public Vellum::Platform::AnimationEventReceiver {
public:
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> HouseUp;
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> HouseShaking;
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> HouseDown;
    // The run the taps belong to: the collider opens again only while it takes taps.
    Vellum::Platform::Ref<AdventureManager> adventure;

    void unlockTapping();
    void HouseUpSFX();
    void HouseShakingSFX();
    void HouseDownSFX();

    void OnAnimationEvent(const std::string& eventName) override;

protected:
    void Awake() override;
    void Update() override;

private:
    Vellum::Platform::Collider2D* collider() const;
    Vellum::Platform::Ref<Vellum::Platform::Collider2D> _collider;
};
