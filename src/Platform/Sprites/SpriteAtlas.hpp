#pragma once

#include "Platform/Render/Sprite.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

// A named set of sprites, looked up by name. Made from a folder of pictures
// (each picture is a sprite named after its file, loaded when first asked for),
// from a sheet described in JSON, or filled from code.
//
// Sheet format: { "texture": "path/of/sheet.png", "pixelsPerUnit": 100,
//   "sprites": [ { "name": "a", "x": 0, "y": 0, "w": 32, "h": 32, "pivotX": 0.5, "pivotY": 0.5 } ] }
// with rectangles in sheet pixels, origin top left.
class SpriteAtlas {
public:
    explicit SpriteAtlas(std::string name = {}) : name_(std::move(name)) {}

    // An atlas over the pictures (.png, .jpg) of an asset folder, e.g. "Assets/Resources_moved/頭貼".
    static std::shared_ptr<SpriteAtlas> fromFolder(std::string_view assetFolder);
    // An atlas from a sheet description (an asset path); null with an error in the log if damaged.
    static std::shared_ptr<SpriteAtlas> fromSheet(std::string_view assetPath);
    static std::shared_ptr<SpriteAtlas> fromSheetText(std::string_view json, std::string_view label);

    const std::string& name() const { return name_; }
    void add(std::string name, std::shared_ptr<Sprite> sprite);
    // The sprite of that name, or null (with an error in the log) when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::size_t spriteCount() const { return sprites_.size() + folderFiles_.size(); }
    std::vector<std::string> names() const;

private:
    std::string name_;
    mutable std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
    // Pictures of a folder not loaded yet: name -> asset path.
    mutable std::map<std::string, std::string, std::less<>> folderFiles_;
};

}  // namespace Vellum::Platform
