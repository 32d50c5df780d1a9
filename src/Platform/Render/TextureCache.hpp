#pragma once

#include "Platform/Render/Sprite.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Vellum::Platform {

class AssetLoader;
class MainThreadQueue;

struct SpriteLoadResult {
    bool success = false;
    std::shared_ptr<Sprite> sprite;
    std::string error;
};

// Pictures loaded by asset path and kept for reuse. A path is tried as an asset
// path ("Assets/X/y.png"), then as a built-in resource name without extension
// ("Cat/name" finds Resources/Cat/name.png), then with ".png" added.
class TextureCache {
public:
    TextureCache(const AssetLoader& assets, MainThreadQueue& queue) : assets_(assets), queue_(queue) {}

    std::shared_ptr<Texture> texture(std::string_view path, std::string* error = nullptr);
    // A sprite of the whole picture (one shared sprite per path).
    SpriteLoadResult loadSprite(std::string_view path);
    // Loads now and reports on the main thread at the start of the next frame.
    void loadSpriteAsync(std::string path, std::function<void(SpriteLoadResult)> completed);

    std::size_t size() const { return textures_.size(); }
    void clear();

private:
    const AssetLoader& assets_;
    MainThreadQueue& queue_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

// The running engine's texture cache (made on first use); null without an engine.
TextureCache* textureCache();

}  // namespace Vellum::Platform
