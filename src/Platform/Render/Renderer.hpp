#pragma once

#include "Platform/Component.hpp"
#include "Platform/Render/DrawList.hpp"
#include "Platform/Render/SortingLayers.hpp"

#include <string>

namespace Vellum::Platform {

// The base of every component that draws in the world (sprites, skeletons,
// particles). Once per frame, while it is active and enabled, the render system
// asks it to add its pictures to the frame's draw list, in world units.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    SortKey sortKey() const { return {sortingLayerIndex(sortingLayerName), sortingOrder}; }

    virtual void Draw(DrawList& list) = 0;
};

}  // namespace Vellum::Platform
