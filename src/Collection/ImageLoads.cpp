/*
 * Fetches a picture through the texture cache and puts it in an image once the load calls back.
 */
#include "Collection/ImageLoads.hpp"

#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Image.hpp"

namespace Vellum::Collection {

using namespace Platform;

void loadInto(const Ref<Image>& image, std::string path, std::function<void(bool loaded)> finished) {
    auto* cache = textureCache();
    // Without a cache `finished` hears false at once, before this function returns, so a caller
    // must be ready for that.
    if (!cache) {
        if (finished) finished(false);
        return;
    }
    cache->loadSpriteAsync(path, [image, path, finished = std::move(finished)](SpriteLoadResult loaded) {
        if (!loaded.success) Log::error("Picture " + path + " could not be loaded: " + loaded.error);
        if (loaded.success && image) image->sprite = loaded.sprite;
        if (finished) finished(loaded.success);
    });
}

}  // namespace Vellum::Collection
