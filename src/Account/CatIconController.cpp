/*
 * Looks a cat up in the catalogue, builds a portrait path from its name and loads the sprite
 * asynchronously. The path last asked for is kept, so that the load callback can tell whether its
 * picture is still wanted.
 */
#include "Account/CatIconController.hpp"

#include "Cats/CatDataManager.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Image.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

void CatIconController::changeCatIconByID(std::int32_t id) {
    const CatModel* cat = CatDataManager::IsInitialized() ? CatDataManager::Instance().getCatDatabaseByID(id) : nullptr;
    if (!cat) {
        Log::error("Cat icon: cat " + std::to_string(id) + " is not in the catalogue");
        if (auto* image = getComponent<Image>()) image->setEnabled(true);
        return;
    }
    requested_ = std::string(kPortraitFolder) + cat->name + ".png";
    auto* cache = textureCache();
    if (!cache) return;
    Ref<CatIconController> self(this);
    // The callback needs its own copy, because requested_ may name another cat by the time the
    // load ends.
    const std::string path = requested_;
    cache->loadSpriteAsync(path, [self, path](SpriteLoadResult loaded) {
        if (!self) return;
        auto* image = self->getComponent<Image>();
        if (!image) return;
        // A later request replaces an earlier one that finishes late.
        if (loaded.success && path == self->requestedPortrait()) image->sprite = loaded.sprite;
        image->setEnabled(true);
    });
}
