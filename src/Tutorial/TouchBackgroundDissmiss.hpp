#pragma once

#include "Platform/Component.hpp"
#include "Platform/UI/EventHandlers.hpp"

// Closes a pop-up when its background is touched: put it on the shade behind the
// pop-up's card; a touch on the shade hides the shade's parent.
class TouchBackgroundDissmiss : public Vellum::Platform::Component, public Vellum::Platform::IPointerDownHandler {
public:
    void OnPointerDown(Vellum::Platform::PointerEventData& eventData) override;
};
