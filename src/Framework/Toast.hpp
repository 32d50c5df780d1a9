#pragma once

#include "Framework/LocalizedText.hpp"
#include "Platform/Component.hpp"
#include "Platform/ObjectRef.hpp"

#include <memory>
#include <string>

namespace Vellum::Platform {
class AudioClip;
class AudioSource;
class CanvasGroup;
class Text;
}  // namespace Vellum::Platform

namespace Vellum {

// A short message over every screen that something went through ("購買成功", "已領取"),
// with a sound; it fades by itself and takes no touch. One lives beside the loading
// overlays for the whole run; a new message replaces the one showing.
class Toast : public Platform::Component {
public:
    Platform::Ref<Platform::SceneObject> panel;  // "Toast": inactive while no message shows
    Platform::Ref<Platform::Text> text;
    Platform::Ref<Platform::CanvasGroup> fade;
    Platform::Ref<Platform::AudioSource> sound;
    std::shared_ptr<Platform::AudioClip> clip;

    float showSeconds = 1.6f;  // unscaled seconds fully shown
    float fadeSeconds = 0.3f;

    // Shows `message` on the run's toast (a log line when there is none).
    static void Show(LocalText message);
    void show(LocalText message);

    // The text showing now, empty when none.
    std::string shownText() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float shownFor_ = -1;  // negative: hidden
    bool dumpRegistered_ = false;
};

}  // namespace Vellum
