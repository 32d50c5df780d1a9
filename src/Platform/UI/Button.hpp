#pragma once

#include "Platform/UI/EventHandlers.hpp"
#include "Platform/UI/Selectable.hpp"
#include "Platform/UI/UIEvent.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform {

class AudioClip;

// A push button: a click (press and release on it) plays `clickSound` through the
// mixer's "sfx" group and calls `onClick`, while it is interactable. It shows the
// pressed and disabled tints of Selectable.
class Button : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kDefaultClickSound = "Assets/Resources/SoundEffect/ButtonClick.wav";
    static constexpr const char* kClickSoundGroup = "sfx";

    UIEvent<> onClick;
    std::string clickSound = kDefaultClickSound;  // empty: a silent button

    Button() = default;
    Button(const Button& other) : Selectable(other), onClick(other.onClick), clickSound(other.clickSound) {}

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnCloned(const CloneMap& map) override;
    void OnDestroy() override;

private:
    void playClickSound();
    std::shared_ptr<AudioClip> clickClip_;
    std::uint64_t soundOwner_ = 0;
    bool clickSoundMissing_ = false;
};

// Every button on `root` and below it, inactive ones included, in hierarchy order.
std::vector<Button*> buttonsBelow(const SceneObject& root);

}  // namespace Vellum::Platform
