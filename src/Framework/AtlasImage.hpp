#pragma once

#include "Platform/Sprites/SpriteAtlas.hpp"
#include "Platform/UI/Image.hpp"

#include <memory>
#include <string>

namespace Vellum {

// A UI image that takes its picture by name from a sprite atlas.
class AtlasImage : public Platform::Image {
public:
    std::shared_ptr<Platform::SpriteAtlas> spriteAtlas;
    std::string spriteName;

    const std::shared_ptr<Platform::SpriteAtlas>& SpriteAtlas() const { return spriteAtlas; }
    // Only stores the atlas; the picture changes with the next SetSprite.
    void SetAtlas(std::shared_ptr<Platform::SpriteAtlas> atlas) { spriteAtlas = std::move(atlas); }
    // Stores the name and shows the atlas's sprite of that name.
    void SetSprite(const std::string& name);

protected:
    void Awake() override { SetSprite(spriteName); }
    void OnDestroy() override { sprite.reset(); }
};

}  // namespace Vellum
