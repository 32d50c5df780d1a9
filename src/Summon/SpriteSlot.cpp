/*
 * Starts an asynchronous picture load and puts the result into an image if that image still exists
 * by then.
 */
#include "Summon/SpriteSlot.hpp"

#include "Platform/ObjectRef.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/UI/Image.hpp"

#include <utility>

namespace Vellum::Summon {

using namespace Platform;

void loadSpriteInto(Image* image, const std::string& path, std::function<void(bool)> settled) {
    if (!image || path.empty()) return;
    auto* cache = textureCache();
    // Without a texture cache nothing is loaded and settled is not called, so callers cannot count
    // on it.
    if (!cache) return;
    Ref<Image> target(image);
    cache->loadSpriteAsync(path, [target, settled = std::move(settled)](SpriteLoadResult result) {
        if (!target) return;
        if (result.success) {
            target->sprite = result.sprite;
        }
        if (settled) settled(result.success);
    });
}

}  // namespace Vellum::Summon
