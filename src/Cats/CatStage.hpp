#pragma once

#include "Cats/CatDisplay.hpp"
#include "Platform/Component.hpp"

namespace Vellum {

// Shows the selected cat (CatDisplay's "Cat Renderer", touchable) while this object is
// active, standing at `catPosition` in world units. Add one to any screen that shows the
// cat; the screen needs a camera for it.
class CatStage : public Platform::Component {
public:
    Platform::Vec3 catPosition = CatDisplay::kRendererPosition;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vellum
