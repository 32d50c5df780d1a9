/*
 * Finds, loads and keeps pictures under the exact path the caller gave, so two spellings of one
 * file make two entries. loadSprite() builds on texture() and loadSpriteAsync() on loadSprite(),
 * so a picture loaded one way is reused by the others. Failures are not kept, and the next request
 * looks for the file again.
 */
#include "Platform/Render/TextureCache.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"

namespace Vellum::Platform {

std::shared_ptr<Texture> TextureCache::texture(std::string_view path, std::string* error) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    std::optional<std::filesystem::path> file = assets_.resolve(path);
    if (!file) file = assets_.resolveResource(path, {".png", ".jpg", ".jpeg"});
    // Only a path without an extension gets this last try: "Cat/name" becomes "Cat/name.png",
    // while "Cat/name.gif" is left as it is.
    if (!file && std::filesystem::path(std::string(path)).extension().empty()) {
        file = assets_.resolve(std::string(path) + ".png");
    }
    if (!file) {
        if (error) *error = "no picture at '" + std::string(path) + "'";
        return nullptr;
    }
    std::string why;
    auto loaded = Texture::loadFile(file->string(), why);
    if (!loaded) {
        if (error) *error = "cannot read the picture '" + std::string(path) + "': " + why;
        return nullptr;
    }
    textures_.emplace(std::string(path), loaded);
    return loaded;
}

SpriteLoadResult TextureCache::loadSprite(std::string_view path) {
    SpriteLoadResult result;
    if (auto it = sprites_.find(path); it != sprites_.end()) {
        result.success = true;
        result.sprite = it->second;
        return result;
    }
    auto loaded = texture(path, &result.error);
    if (!loaded) return result;
    std::string name(path);
    // "Assets/Cat/sit.png" becomes "sit.png", then "sit". The directories go first so that a dot
    // in one of them, as in "v1.2/sit", cannot cut the name.
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
    result.sprite = Sprite::whole(loaded, name);
    result.success = true;
    sprites_.emplace(std::string(path), result.sprite);
    return result;
}

void TextureCache::loadSpriteAsync(std::string path, std::function<void(SpriteLoadResult)> completed) {
    SpriteLoadResult result = loadSprite(path);
    if (!result.success) Log::error("Cannot load the picture: " + result.error);
    // Cached and failed results go through the queue too, so callers get one order of events
    // whatever the outcome.
    queue_.post([completed = std::move(completed), result = std::move(result)]() mutable {
        if (completed) completed(std::move(result));
    });
}

// Only the cache's own references go. Sprites held elsewhere stay usable, but a later load of the
// same path makes a new object.
void TextureCache::clear() {
    textures_.clear();
    sprites_.clear();
}

TextureCache* textureCache() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    if (auto* cache = engine->facility<TextureCache>()) return cache;
    return &engine->provide(std::make_shared<TextureCache>(engine->assets(), engine->mainThread()));
}

}  // namespace Vellum::Platform
