#pragma once

#include "Platform/Component.hpp"
#include "Platform/Math.hpp"
#include "Platform/ObjectRef.hpp"
#include "Platform/UI/Graphic.hpp"

namespace Vellum::Platform {

// The base of UI controls. A control that is not interactable (or sits in a
// canvas group that is not) ignores the pointer and shows `disabledColor` over
// its target graphic (its own graphic when none is set).
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.6f};

    // Interactable, active, enabled and allowed by the enclosing canvas groups.
    bool IsInteractable() const;
    Graphic* graphic() const;
    Color stateTint() const { return IsInteractable() ? normalColor : disabledColor; }

protected:
    void OnCloned(const CloneMap& map) override;
};

}  // namespace Vellum::Platform
