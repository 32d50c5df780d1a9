/*
 * Keeps sprites under string keys in two maps: sprites ready to hand out, and picture paths still
 * to be loaded. The folder route only lists files, and a later lookup moves an entry from the path
 * map to the sprite map; the sheet route loads one texture at once and describes each sprite as a
 * rectangle on it. A key sits in one map at a time, because counting and listing simply join the
 * two. Both maps are mutable, so even a const lookup can change them.
 */
#include "Platform/Sprites/SpriteAtlas.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <system_error>

namespace Vellum::Platform {

namespace {
// Gives the folder part alone: "Assets/Icons/" becomes "Icons". The result is a view into the
// caller's text, so it must not outlive it.
std::string_view stripAssets(std::string_view path) {
    constexpr std::string_view prefix = "Assets/";
    // substr clamps its length, so a path shorter than the prefix just compares unequal.
    if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return path;
}
}  // namespace

void SpriteAtlas::add(std::string spriteName, std::shared_ptr<Sprite> sprite) {
    // Dropping the pending path keeps the name in one map. It has to come first, since the next
    // line moves the name away.
    folderFiles_.erase(spriteName);
    sprites_[std::move(spriteName)] = std::move(sprite);
}

bool SpriteAtlas::contains(std::string_view spriteName) const {
    return sprites_.count(spriteName) > 0 || folderFiles_.count(spriteName) > 0;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    // Names are sorted within each map but not overall: a loaded "b" comes before a pending "a".
    for (const auto& [n, s] : sprites_) out.push_back(n);
    for (const auto& [n, f] : folderFiles_) out.push_back(n);
    return out;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view spriteName) const {
    if (auto it = sprites_.find(spriteName); it != sprites_.end()) return it->second;
    if (auto it = folderFiles_.find(spriteName); it != folderFiles_.end()) {
        // Copied because erasing the entry destroys the string that the iterator points to.
        std::string path = it->second;
        // The entry goes before the load is tried, so a picture that fails is tried once; later
        // requests end at the "has no sprite" error below.
        folderFiles_.erase(it);
        TextureCache* cache = textureCache();
        if (!cache) return nullptr;
        auto loaded = cache->loadSprite(path);
        if (!loaded.success) {
            Log::error("Sprite atlas '" + name_ + "' cannot load '" + std::string(spriteName) + "': " + loaded.error);
            return nullptr;
        }
        sprites_[std::string(spriteName)] = loaded.sprite;
        return loaded.sprite;
    }
    Log::error("Sprite atlas '" + name_ + "' has no sprite '" + std::string(spriteName) + "'");
    return nullptr;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromFolder(std::string_view assetFolder) {
    // Made before the checks, so a bad folder yields an empty atlas and not null, unlike the sheet
    // loaders.
    auto atlas = std::make_shared<SpriteAtlas>(std::string(stripAssets(assetFolder)));
    Engine* engine = Engine::currentOrNull();
    std::string_view relative = stripAssets(assetFolder);
    if (!engine || !AssetLoader::isSafeRelativePath(relative)) {
        Log::error("Cannot open the sprite folder '" + std::string(assetFolder) + "'");
        return atlas;
    }
    bool found = false;
    for (const auto& root : engine->assets().roots()) {
        std::error_code ec;
        auto dir = root / std::filesystem::path(std::string(relative));
        // With an error code, a root that lacks this folder gives false instead of an exception,
        // and the next root is tried.
        if (!std::filesystem::is_directory(dir, ec)) continue;
        found = true;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            // The comparison is case-sensitive, so "face.PNG" is passed over.
            auto ext = entry.path().extension().string();
            if (ext != ".png" && ext != ".jpg" && ext != ".jpeg") continue;
            // The key has no extension, so "face.png" and "face.jpg" in one folder share "face",
            // and whichever is listed first stays.
            std::string stem = entry.path().stem().string();
            // Earlier roots win, as for every asset.
            if (atlas->contains(stem)) continue;
            // Stores a path relative to the asset roots, such as "Icons/face.png", for the texture
            // cache to load later.
            atlas->folderFiles_[stem] = std::string(relative) + "/" + entry.path().filename().string();
        }
    }
    if (!found) Log::error("Sprite folder '" + std::string(assetFolder) + "' does not exist");
    return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::fromSheet(std::string_view assetPath) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    auto text = engine->assets().readText(assetPath);
    if (!text.success) {
        Log::error("Cannot load the sprite sheet '" + std::string(assetPath) + "': " + text.error);
        return nullptr;
    }
    return fromSheetText(text.text, assetPath);
}

// All or nothing: one bad sprite entry makes the whole sheet return null.
std::shared_ptr<SpriteAtlas> SpriteAtlas::fromSheetText(std::string_view text, std::string_view label) {
    using nlohmann::json;
    auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteAtlas> {
        Log::error("The sprite sheet '" + std::string(label) + "' is damaged: " + why);
        return nullptr;
    };
    // The last argument turns parse exceptions off; bad text comes back as a discarded value
    // instead.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
    if (!root.contains("texture") || !root["texture"].is_string()) return fail("no \"texture\"");
    if (!root.contains("sprites") || !root["sprites"].is_array()) return fail("no \"sprites\" array");
    TextureCache* cache = textureCache();
    std::string why;
    // The texture is needed before the sprites are read, because their rectangles are checked
    // against its size.
    auto texture = cache ? cache->texture(root["texture"].get<std::string>(), &why) : nullptr;
    if (!texture) return fail("its picture cannot be loaded: " + why);
    float ppu = root.value("pixelsPerUnit", 100.0f);
    if (!(ppu > 0)) return fail("pixelsPerUnit is not above 0");
    auto atlas = std::make_shared<SpriteAtlas>(std::string(label));
    for (const auto& s : root["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a sprite without a name");
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = texture;
        sprite->name = s["name"].get<std::string>();
        // A missing key takes the default, but a key of another type throws, as "x": "12" does. A
        // missing "w" or "h" becomes 0 and is turned down by the range check below.
        try {
            sprite->rect = {s.value("x", 0.0f), s.value("y", 0.0f), s.value("w", 0.0f), s.value("h", 0.0f)};
            sprite->pivot = {s.value("pivotX", 0.5f), s.value("pivotY", 0.5f)};
        } catch (const json::exception&) {
            return fail("sprite '" + sprite->name + "' has a value that is not a number");
        }
        sprite->pixelsPerUnit = ppu;
        const RectF& r = sprite->rect;
        // Touching the edge is allowed: on a picture 64 wide, x 32 with w 32 ends at 64 and
        // passes, while x 40 ends at 72 and fails.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > static_cast<float>(texture->width()) ||
            r.y + r.h > static_cast<float>(texture->height())) {
            return fail("sprite '" + sprite->name + "' lies outside the picture");
        }
        // A name that occurs twice in the sheet keeps its last entry.
        atlas->add(sprite->name, sprite);
    }
    return atlas;
}

}  // namespace Vellum::Platform
