/*
 * Finds the sprite by name in the atlas; an empty name or missing atlas clears the picture.
 */
#include "Framework/AtlasImage.hpp"

namespace Vellum {

void AtlasImage::SetSprite(const std::string& name) {
    spriteName = name;
    sprite = (spriteAtlas && !name.empty()) ? spriteAtlas->GetSprite(name) : nullptr;
}

}  // namespace Vellum
