#pragma once

#include "Platform/ObjectRef.hpp"
#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UIEvent.hpp"

#include <vector>

namespace Vellum::Platform {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless `allowSwitchOff`).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> toggles() const;
    void notifyOn(Toggle& toggle);
};

// An on/off switch: a click flips it; `graphic` (the check mark) shows while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UIEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;

private:
    bool isOn_ = false;
};

}  // namespace Vellum::Platform
