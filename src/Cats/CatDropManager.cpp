/*
 * Answers a tickle event with one loot drop cloned from a template object. GenerateCatLoot looks
 * up the selected cat and requests its picture asynchronously; spawnDrop then places, tags,
 * pictures and activates the clone and plays the sound. When a picture is requested, the drop
 * appears once that load reports back rather than at the tickle itself.
 */
#include "Cats/CatDropManager.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/LittleThingDrop.hpp"
#include "Framework/NotificationCenter.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/InputSystem.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {

EventCallback catEventCallback(CatDropManager* self) { return EventCallback::Bind<&CatDropManager::GenerateCatLoot>(self); }

}  // namespace

// A cat named "Tabby" gives "Item/CatDropItem/Tabby_道具.png", so the picture files must follow the
// catalogue names.
std::string CatDropManager::dropPicturePath(const std::string& catName) {
    return "Item/CatDropItem/" + catName + "_道具.png";
}

void CatDropManager::Awake() {
    if (auto* input = engine().system<InputSystem>()) input->multiTouchEnabled = true;
    audioSource_.reset(getComponent<AudioSource>());
    // A clip assigned before Awake is kept; the default sound is loaded only without one.
    if (!_audioClip) _audioClip = AudioClip::Load(kTickleSound);
    NotificationCenter::AttachListener(Events::CatEvent, catEventCallback(this));
    listening_ = true;
}

void CatDropManager::OnDestroy() {
    if (listening_) NotificationCenter::DetachListener(Events::CatEvent, catEventCallback(this));
    listening_ = false;
}

void CatDropManager::GenerateCatLoot(EventArgs& args) {
    // Other texts, such as "Petting" and "Rubbed", arrive under the same event and must not drop
    // loot.
    if (!args.textEquals("Tickled")) return;
    const CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr;
    TextureCache* cache = textureCache();
    if (!cat || !cache) {
        // No cat picked yet: the drop keeps the template's picture.
        spawnDrop(nullptr);
        return;
    }
    Ref<CatDropManager> self(this);
    const std::string path = dropPicturePath(cat->name);
    cache->loadSpriteAsync(path, [self, path](SpriteLoadResult result) {
        // A picture that arrives after the home screen has gone is dropped.
        if (!self) return;
        if (!result.success) Log::error("Cannot load the drop picture " + path + ": " + result.error);
        // A failed load still spawns a drop, with a null picture that leaves the template's own in
        // place.
        self->spawnDrop(result.success ? result.sprite : nullptr);
    });
}

void CatDropManager::spawnDrop(const std::shared_ptr<Sprite>& picture) {
    SceneObject* templateObject = LittleThing.get();
    if (!templateObject) {
        Log::error("CatDropManager has no drop template; no loot drops");
        return;
    }
    SceneObject& drop = engine().instantiate(*templateObject, templateObject->parent());
    drop.transform().setPosition(kSpawnPosition);
    drop.transform().setRotation(0);
    drop.setTag(kDropTag);
    if (picture) {
        if (auto* drawn = drop.getComponentInChildren<SpriteRenderer>(true)) LittleThingDrop::fitPicture(*drawn, picture);
    }
    // The template is inactive, so activating the copy last means it appears with its position,
    // tag and picture already set.
    drop.SetActive(true);
    if (auto* source = audioSource_.get(); source && _audioClip) source->PlayOneShot(_audioClip);
}
