#pragma once

#include "Platform/Math.hpp"
#include "Platform/Render/Sprite.hpp"
#include "Platform/UI/Graphic.hpp"

#include <memory>
#include <string>

namespace Vellum::Platform {

// A UI image: a sprite with a tint (a plain coloured rectangle without one); a fill
// image shows only `fillAmount` (0 to 1) of it, from the left, the bottom, or
// clockwise from the top. `spritePath` loads the picture by asset path when no
// sprite is set.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string spritePath;
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void drawUI(UiDrawContext& context) override;
    // The sprite drawn: `sprite`, else the one loaded from `spritePath`.
    std::shared_ptr<Sprite> activeSprite();

private:
    std::string loadedPath_;
    std::shared_ptr<Sprite> loaded_;
    bool loadFailed_ = false;
};

}  // namespace Vellum::Platform
