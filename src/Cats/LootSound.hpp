#pragma once

#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <memory>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class AudioClip;
class AudioSource;
}  // namespace Vellum::Platform

// Plays the pickup sound on this object's audio source for every "Collected Loot".
class LootSound : public Vellum::Platform::Component {
public:
    static constexpr const char* kPickupSound = "Assets/Resources/SoundEffect/LootCollect.wav";
    std::shared_ptr<Vellum::Platform::AudioClip> clip;

    void onCollectedLoot(Vellum::EventArgs& args);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Vellum::Platform::Ref<Vellum::Platform::AudioSource> source_;
    bool listening_ = false;
};
