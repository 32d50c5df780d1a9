/*
 * Times a panel from its last enabling on the unscaled clock, and works out from that whether
 * presses are taken yet, for one panel or for an object below it.
 */
#include "Platform/UI/ModalPanel.hpp"

#include "Platform/Engine.hpp"
#include "Platform/SceneObject.hpp"

#include <algorithm>

namespace Vellum::Platform {

void ModalPanel::OnEnable() { shownAt_ = engine().time().unscaledTime(); }

double ModalPanel::secondsUntilPresses() const {
    // With shownAt_ at 10 and ignorePressesFor at 0.5, a clock of 10.2 leaves 0.3 seconds; from
    // 10.5 on the clamp gives 0.
    const double left = shownAt_ + ignorePressesFor - engine().time().unscaledTime();
    return std::max(0.0, left);
}

bool ModalPanel::takesPresses() const { return secondsUntilPresses() <= 0; }

bool ModalPanel::anyShown(const Engine& engine) {
    for (const ModalPanel* panel : engine.findObjectsOfType<ModalPanel>()) {
        if (panel->isActiveAndEnabled()) return true;
    }
    return false;
}

const ModalPanel* ModalPanel::guarding(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent()) {
        for (const ModalPanel* panel : o->getComponents<ModalPanel>()) {
            if (panel->isActiveAndEnabled() && !panel->takesPresses()) return panel;
        }
    }
    return nullptr;
}

}  // namespace Vellum::Platform
