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
constexpr float kToastLift = 22;        // the pill's lower edge above the screen's bottom edge
}

Toast& buildToast(SceneObject& parent) {
    SceneObject& root = parent.engine().createObject("ToastControl", &parent);
    root.addComponent<Canvas>().sortingOrder = kToastCanvasOrder;
    auto& toast = root.addComponent<Toast>();
    auto& source = root.addComponent<AudioSource>();
    source.outputAudioMixerGroup = "sfx";
    toast.sound = &source;
    toast.clip = AudioClip::Load("Assets/Resources/SoundEffect/Toast.wav");

    // A pill low on the screen, over the bottom navigation's band: every window and panel ends
    // above it, so the toast covers neither what it reports on (the gift bought, the reward,
    // the quest row) nor the balance counting at the top.
    const W::Theme& t = W::theme(parent);
    SceneObject& panel = W::pinned(root, kToast, {0.5f, 0.0f}, {0, kToastLift}, {400, 76});
    auto& pill = panel.addComponent<Image>();
    pill.spritePath = t.art("toast_pill.png");
    pill.raycastTarget = false;
    auto& group = panel.addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    group.interactable = false;
    W::stack(panel, Axis::Vertical, 0, {28, 28, 8, 12}, TextAnchor::MiddleCenter);
    auto& text = W::lineLabel(panel, "Text", {}, W::TextStyle::Heading, t.cream);
    W::preferSize(text.sceneObject(), {0, 48});
    panel.SetActive(false);

    toast.panel = &panel;
    toast.text = &text;
    toast.fade = &group;
    return toast;
}

}  // namespace Vellum::Scenes
