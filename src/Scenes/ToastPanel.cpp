#include "Scenes/ToastPanel.hpp"

#include "Framework/Toast.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"

namespace Vellum::Scenes {

using namespace Platform;
namespace W = Widgets;

namespace {
constexpr int kToastCanvasOrder = 450;  // above the reward panels (400), below the loading overlays (500)
}

Toast& buildToast(SceneObject& parent) {
    SceneObject& root = parent.engine().createObject("ToastControl", &parent);
    root.addComponent<Canvas>().sortingOrder = kToastCanvasOrder;
    auto& toast = root.addComponent<Toast>();
    auto& source = root.addComponent<AudioSource>();
    source.outputAudioMixerGroup = "sfx";
    toast.sound = &source;
    toast.clip = AudioClip::Load("Assets/Resources/SoundEffect/Toast.wav");

    // A pill in the upper third, clear of the currency bar and of the panels' buttons.
    const W::Theme& t = W::theme(parent);
    SceneObject& panel = W::pinned(root, kToast, {0.5f, 0.72f}, {0, 0}, {400, 92});
    auto& pill = panel.addComponent<Image>();
    pill.spritePath = t.art("toast_pill.png");
    pill.raycastTarget = false;
    auto& group = panel.addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    W::stack(panel, Axis::Vertical, 0, {28, 28, 12, 18}, TextAnchor::MiddleCenter);
    auto& text = W::lineLabel(panel, "Text", {}, W::TextStyle::Heading, t.cream);
    W::preferSize(text.sceneObject(), {0, 48});
    panel.SetActive(false);

    toast.panel = &panel;
    toast.text = &text;
    toast.fade = &group;
    return toast;
}

}  // namespace Vellum::Scenes
