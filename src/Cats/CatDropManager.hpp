#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"

#include <memory>
#include <string>

namespace Vellum {
class EventArgs;
}
namespace Vellum::Platform {
class AudioClip;
class AudioSource;
struct Sprite;
}  // namespace Vellum::Platform

// Spawns one loot drop from under the cat for every tickle ("Cat Event" "Tickled"),
// pictured by the selected cat's drop item, with the tickle sound.
class CatDropManager : public Vellum::Platform::Component {
public:
    static constexpr const char* kTickleSound = "Assets/Resources/SoundEffect/TickleCatSFX.wav";
    static constexpr const char* kDropTag = "LittleThing";
    static constexpr Vellum::Platform::Vec3 kSpawnPosition{0, -0.87f, -8};

    // The drop template (inactive in the scene): a picture child with a sprite renderer,
    // a collider, a rigid body and LittleThingDrop.
    Vellum::Platform::Ref<Vellum::Platform::SceneObject> LittleThing;
    std::shared_ptr<Vellum::Platform::AudioClip> _audioClip;

    void GenerateCatLoot(Vellum::EventArgs& args);

    // The drop item picture of a cat.
    static std::string dropPicturePath(const std::string& catName);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void spawnDrop(const std::shared_ptr<Vellum::Platform::Sprite>& picture);

    Vellum::Platform::Ref<Vellum::Platform::AudioSource> audioSource_;
    bool listening_ = false;
};
