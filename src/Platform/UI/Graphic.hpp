#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/Render/DrawList.hpp"
#include "Platform/UI/RectTransform.hpp"

namespace Vellum::Platform {

// What a UI element needs to draw itself.
struct UiDrawContext {
    DrawList& list;
    SortKey key;
    UiFrame frame;
    float alpha = 1;       // the opacity of the enclosing canvas groups
    float pixelScale = 1;  // output pixels per logical pixel
    Color tint{1, 1, 1, 1};  // a control's state tint (a disabled button greys its picture)
};

// The base of UI elements that draw and can be hit by the pointer.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    virtual void drawUI(UiDrawContext& context) = 0;
    // The on-screen rectangle (null frame when not under a canvas).
    RectF screenRect() const { return uiFrame(sceneObject()).rect; }
};

}  // namespace Vellum::Platform
