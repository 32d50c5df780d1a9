#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {

// A UI image: a picture with a tint; a fill image shows only `fillAmount` (0 to 1) of it.
class Image : public Component {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Radial360 };

    std::string spritePath;
    Color color{1, 1, 1, 1};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
};

}  // namespace Vellum::Platform
