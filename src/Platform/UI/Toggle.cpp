/*
 * Switches on/off controls and keeps the toggles of a group in step. A click goes through setIsOn,
 * which asks the group before switching off and has it switch the others off after switching on;
 * LateUpdate then shows or hides the mark.
 */
#include "Platform/UI/Toggle.hpp"

#include "Platform/Engine.hpp"

namespace Vellum::Platform {

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> found;
    for (Toggle* t : engine().findObjectsOfType<Toggle>(true)) {
        if (t->group.get() == this) found.push_back(t);
    }
    return found;
}

void ToggleGroup::notifyOn(Toggle& on) {
    for (Toggle* t : toggles()) {
        if (t != &on && t->isOn()) t->setIsOn(false);
    }
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    if (!on) {
        if (auto* g = group.get(); g && !g->allowSwitchOff) {
            bool another = false;
            for (Toggle* t : g->toggles()) another = another || (t != this && t->isOn());
            if (!another) return;  // the group keeps one toggle on
        }
    }
    // Stored before the group is told: the others may then switch off because this one already
    // counts as on. Their listeners run before this toggle's own.
    isOn_ = on;
    if (on) {
        if (auto* g = group.get()) g->notifyOn(*this);
    }
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) { isOn_ = on; }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    setIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    if (auto* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    onValueChanged.remap(map);
    if (auto* g = graphic.get()) graphic = map.mapAs(g);
    if (auto* tg = group.get()) group = map.mapAs(tg);
}

}  // namespace Vellum::Platform
