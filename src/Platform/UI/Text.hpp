#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::Platform {

// A UI text element. The game writes `text` directly; the renderer draws it.
class Text : public Component {
public:
    std::string text;
    Color color{0.2f, 0.16f, 0.14f, 1.0f};
    int fontSize = 28;
    bool richText = false;
};

}  // namespace Vellum::Platform
