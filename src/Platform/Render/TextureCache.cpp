/*
 * Loads pictures by asset path, hands them out as shared pointers and keeps an entry for each path
 * that loaded. Lookups stamp an entry with a rising counter, and reference counts tell whether
 * anyone outside still holds it. Before a new picture goes in, the oldest idle entries are dropped
 * to fit the byte budget; pictures in use don't count towards it.
 */
#include "Platform/Render/TextureCache.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/ProcessMemory.hpp"

#include <algorithm>
#include <vector>

namespace Vellum::Platform {

bool TextureCache::idle(const Entry& entry) {
    // The cache's own references: the entry's, and its sprite's.
    const long own = 1 + (entry.sprite ? 1 : 0);
    // The sprite needs its own test: someone holding just the sprite leaves the texture's count at
    // 2, the same as when idle, but raises the sprite's to 2.
    return (!entry.sprite || entry.sprite.use_count() == 1) && entry.texture.use_count() == own;
}

TextureCache::Entry* TextureCache::find(std::string_view path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    // Being looked up counts as use, and each lookup gets a new stamp, so eviction has a strict
    // order.
    it->second.lastUse = ++uses_;
    return &it->second;
}

std::shared_ptr<Texture> TextureCache::texture(std::string_view path, std::string* error) {
    if (Entry* entry = find(path)) return entry->texture;
    std::optional<std::filesystem::path> file = assets_.resolve(path);
    if (!file) file = assets_.resolveResource(path, {".png", ".jpg", ".jpeg"});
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
    // Room for the new one, which is idle as soon as its caller lets it go.
    keepIdleWithinBudget(loaded->bytes());
    // Stored under the path as asked for: "Cat/name" and "Cat/name.png" may reach one file yet get
    // an entry each. Failed loads store nothing, so they are tried again next time.
    entries_.emplace(std::string(path), Entry{loaded, nullptr, ++uses_});
    return loaded;
}

SpriteLoadResult TextureCache::loadSprite(std::string_view path) {
    SpriteLoadResult result;
    auto loaded = texture(path, &result.error);
    if (!loaded) return result;
    Entry& entry = entries_.find(path)->second;
    if (!entry.sprite) {
        std::string name(path);
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        // The folder is cut first, so a dot in its name does no harm: "Cat/a.b.png" becomes "a.b".
        if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);
        entry.sprite = Sprite::whole(loaded, name);
    }
    result.sprite = entry.sprite;
    result.success = true;
    return result;
}

void TextureCache::loadSpriteAsync(std::string path, std::function<void(SpriteLoadResult)> completed) {
    SpriteLoadResult result = loadSprite(path);
    if (!result.success) Log::error("Cannot load the picture: " + result.error);
    // Posted on failure too; the captured result holds the sprite until the callback runs, so the
    // picture is not idle meanwhile.
    queue_.post([completed = std::move(completed), result = std::move(result)]() mutable {
        if (completed) completed(std::move(result));
    });
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [path, entry] : entries_) total += entry.texture->bytes();
    return total;
}

std::size_t TextureCache::idleCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return idle(e.second); }));
}

std::size_t TextureCache::idleBytes() const {
    std::size_t total = 0;
    for (const auto& [path, entry] : entries_) total += idle(entry) ? entry.texture->bytes() : 0;
    return total;
}

void TextureCache::keepIdleWithinBudget(std::size_t room) {
    std::vector<std::map<std::string, Entry, std::less<>>::iterator> idleOnes;
    std::size_t idleTotal = 0;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!idle(it->second)) continue;
        idleOnes.push_back(it);
        idleTotal += it->second.texture->bytes();
    }
    // The new picture's bytes are set aside first: with a 24 MiB budget, a 1024 x 1024 picture
    // takes 4 MiB and leaves 20 for idle ones. One larger than the budget gives 0 instead of
    // wrapping around, and every idle picture goes.
    const std::size_t budget = idleBudget_ > room ? idleBudget_ - room : 0;
    if (idleTotal <= budget) return;
    std::sort(idleOnes.begin(), idleOnes.end(), [](auto a, auto b) { return a->second.lastUse < b->second.lastUse; });
    for (auto it : idleOnes) {
        if (idleTotal <= budget) break;
        idleTotal -= it->second.texture->bytes();
        // Erasing from a map leaves its other iterators valid, so the rest of the list can still
        // be used.
        entries_.erase(it);
    }
}

std::size_t TextureCache::releaseUnused() {
    return std::erase_if(entries_, [](const auto& e) { return idle(e.second); });
}

// Pictures held elsewhere live on, but asking for their path again loads a second copy.
void TextureCache::clear() { entries_.clear(); }

TextureCache* textureCache() {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    if (auto* cache = engine->facility<TextureCache>()) return cache;
    auto cache = std::make_shared<TextureCache>(engine->assets(), engine->mainThread());
    // The screen a load replaced is freed at the end of the frame it went in (or of the next one,
    // for a load made between frames): its pictures are released at the start of the frame after.
    std::weak_ptr<TextureCache> held = cache;
    MainThreadQueue* queue = &engine->mainThread();
    // The listener holds the cache weakly, so it neither keeps it alive nor uses it once gone.
    engine->scenes().addSceneLoadedListener([held, queue](const SceneInfo&, LoadSceneMode mode) {
        if (mode != LoadSceneMode::Single) return;
        queue->post(
            [held] {
                if (auto live = held.lock()) live->releaseUnused();
                returnFreedMemory();  // what the old screen held, given back
            },
            1);
    });
    return &engine->provide(std::move(cache));
}

}  // namespace Vellum::Platform
