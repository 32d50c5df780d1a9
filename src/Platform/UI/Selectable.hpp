#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/Graphic.hpp"

namespace Vellum::Platform {

// The base of UI controls. A control that is not interactable (or sits in a
// canvas group that is not) ignores the pointer and shows `disabledColor` over
// its target graphic (its own graphic when none is set); while the pointer is held
// down on it, it shows `pressedColor`.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.55f};

    // Interactable, active, enabled and allowed by the enclosing canvas groups.
    bool IsInteractable() const;
    // Interactable and held down by the pointer.
    bool IsPressed() const;
    Graphic* graphic() const;
    Color stateTint() const;

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace Vellum::Platform
