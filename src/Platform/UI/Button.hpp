#pragma once

#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UIEvent.hpp"

#include <vector>

namespace Vellum::Platform {

// A push button: a click (press and release on it) calls `onClick` while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnCloned(const CloneMap& map) override;
};

// Every button on `root` and below it, inactive ones included, in hierarchy order.
std::vector<Button*> buttonsBelow(const SceneObject& root);

}  // namespace Vellum::Platform
