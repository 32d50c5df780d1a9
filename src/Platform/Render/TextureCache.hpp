#pragma once

#include "Platform/Render/Sprite.hpp"

#include <cstddef>
#include <cstdint>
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
//
// A picture that something still holds (an image, a sprite renderer, a skeleton) stays;
// one that only the cache holds is idle. The idle ones are kept up to a byte budget, the
// least recently used dropped first, and all of them go when a screen goes
// (releaseUnused: the engine's cache does it after every scene load that replaces the screen).
class TextureCache {
public:
    static constexpr std::size_t kDefaultIdleBudgetBytes = std::size_t{24} << 20;

    TextureCache(const AssetLoader& assets, MainThreadQueue& queue, std::size_t idleBudgetBytes = kDefaultIdleBudgetBytes)
        : assets_(assets), queue_(queue), idleBudget_(idleBudgetBytes) {}

    std::shared_ptr<Texture> texture(std::string_view path, std::string* error = nullptr);
    // A sprite of the whole picture (one shared sprite per path).
    SpriteLoadResult loadSprite(std::string_view path);
    // Loads now and reports on the main thread at the start of the next frame.
    void loadSpriteAsync(std::string path, std::function<void(SpriteLoadResult)> completed);

    // Pictures held, and the bytes of their pixels.
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const;
    // Of those, the ones nobody but the cache holds.
    std::size_t idleCount() const;
    std::size_t idleBytes() const;
    std::size_t idleBudget() const { return idleBudget_; }

    // Drops every idle picture; returns how many went.
    std::size_t releaseUnused();
    void clear();

private:
    struct Entry {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<Sprite> sprite;  // made by loadSprite
        std::uint64_t lastUse = 0;
    };
    static bool idle(const Entry& entry);
    Entry* find(std::string_view path);
    // Drops the least recently used idle pictures until they fit the budget with `room` to spare.
    void keepIdleWithinBudget(std::size_t room);

    const AssetLoader& assets_;
    MainThreadQueue& queue_;
    std::size_t idleBudget_;
    std::uint64_t uses_ = 0;
    std::map<std::string, Entry, std::less<>> entries_;
};

// The running engine's texture cache (made on first use, with its release after each scene
// load that replaces the screen); null without an engine.
TextureCache* textureCache();

}  // namespace Vellum::Platform
