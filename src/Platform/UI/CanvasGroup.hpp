#pragma once

#include "Platform/Component.hpp"

namespace Vellum::Platform {

// Fades a whole UI branch and, when `blocksRaycasts` is off, lets pointer hits through it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace Vellum::Platform
