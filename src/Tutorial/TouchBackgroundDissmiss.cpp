/*
 * Only deactivates the parent, so the pop-up can be shown again; without one, the touch is just
 * logged.
 */
#include "Tutorial/TouchBackgroundDissmiss.hpp"

#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"

void TouchBackgroundDissmiss::OnPointerDown(Vellum::Platform::PointerEventData&) {
    Vellum::Platform::Log::info("Touched Back Panel!");
    if (auto* parent = sceneObject().parent()) parent->SetActive(false);
}
