/*
 * Builds the overlay that plays a summon: a stone with its glow, a grid for the cards, a hint, and
 * one hidden card to serve as template. The SummonReveal component on the root gets references to
 * all of these, along with its sounds and the reward controller, and runs the show from there. A
 * tap anywhere on the overlay goes through its Button to OnTapped. The root stays active while the
 * overlay under it is switched off, so the component is there before the first summon.
 */
#include "Scenes/SummonRevealPanel.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Layout.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/RewardItemController.hpp"
#include "Summon/SummonReveal.hpp"

namespace Vellum::Scenes {

using namespace Platform;
namespace W = Widgets;

namespace {

constexpr int kRevealCanvasOrder = 350;  // above the summon screen, below its reward panel (400)
constexpr const char* kSounds = "Assets/Resources/SoundEffect/";
constexpr Vec2 kCardSize{112, 150};
constexpr Color kNight{0.1f, 0.06f, 0.18f, 0.95f};
constexpr Color kGold{1.0f, 0.83f, 0.31f, 1};

// Takes a bare file name and looks for it under kSounds.
std::shared_ptr<AudioClip> sound(const char* file) { return AudioClip::Load(std::string(kSounds) + file); }

// One card: its back ("Back") until it turns, then its face ("Front": a glow behind the
// rare ones, the icon, the name, the count or fragments, the guarantee's badge).
SceneObject& buildCardTemplate(SceneObject& cards) {
    const W::Theme& t = W::theme(cards);
    SceneObject& card = W::element(cards, "RevealCard", kCardSize);
    // "Back" is created before "Front", so the face covers it when both are shown. No reference to
    // either, or to "Glow", is stored here: code that turns the card has to reach them through the
    // card's children, so their names matter.
    auto& back = W::filling(card, "Back").addComponent<Image>();
    back.spritePath = t.art("reveal_card_back.png");
    back.raycastTarget = false;

    SceneObject& front = W::filling(card, "Front");
    // Larger than the 112 by 150 card, so 11 units of glow show on each side. It comes before the
    // frame in order to lie behind it.
    auto& glow = W::pinned(front, "Glow", W::Anchor::Centre, {0, 0}, {134, 172}).addComponent<Image>();
    glow.spritePath = t.art("reward_glow.png");
    glow.raycastTarget = false;
    auto& frame = W::filling(front, "Frame").addComponent<Image>();
    frame.spritePath = t.art("reward_card_frame.png");
    frame.raycastTarget = false;
    SceneObject& body = W::filling(front, "Body", {6, 6, 12, 10});
    W::stack(body, Axis::Vertical, 2, {}, TextAnchor::UpperCenter);
    auto& icon = W::picture(body, "Icon", t.art("reward_placeholder.png"), {78, 78});
    auto& name = W::lineLabel(body, "NameText", {}, W::TextStyle::Small);
    W::preferSize(name.sceneObject(), {0, 24});
    auto& count = W::lineLabel(body, "CountText", std::string("X0"), W::TextStyle::Caption);
    W::preferSize(count.sceneObject(), {0, 26});

    // Anchored to the middle of the card's top edge and raised by 10, outside the body's stack, so
    // showing it does not move the icon or the texts.
    SceneObject& badge = W::pinned(front, "GuaranteeMark", {0.5f, 1.0f}, {0, 10}, {96, 28});
    W::panelBacking(badge, kGold).raycastTarget = false;
    auto& badgeText = W::lineLabel(W::filling(badge, "Label", {4, 4, 2, 2}), "Text", {}, W::TextStyle::Small);
    (void)badgeText;
    W::stack(*badge.findChild("Label"), Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    SetText(badgeText, "Summon.GuaranteeBadge");
    // Off by default; the card's controller gets it as guaranteeMark, to show on the cards it
    // applies to.
    badge.SetActive(false);

    auto& item = card.addComponent<RewardItemController>();
    item.rewardIcon = &icon;
    item.rewardCountText = &count;
    item.rewardNameText = &name;
    item.guaranteeMark = &badge;
    // The template sits in the same container as the real cards, so it must stay inactive or it
    // would appear as a card of its own.
    card.SetActive(false);
    return card;
}

}  // namespace

SummonReveal& buildSummonReveal(Engine& engine, RewardController& rewards) {
    SceneObject& root = engine.createObject(kSummonRevealControl);
    root.addComponent<Canvas>().sortingOrder = kRevealCanvasOrder;
    auto& reveal = root.addComponent<SummonReveal>();
    auto& source = root.addComponent<AudioSource>();
    source.outputAudioMixerGroup = "sfx";
    reveal.sound = &source;
    // The clips are loaded while the scene is built, so a summon does not have to wait for them.
    reveal.stoneClip = sound("StoneSummon.wav");
    reveal.flipClip = sound("CardFlip.wav");
    reveal.rareClip = sound("RareReveal.wav");
    reveal.rewardController = &rewards;

    // The overlay takes every tap while it shows: the tap skips ahead.
    SceneObject& overlay = W::filling(root, kSummonReveal);
    // This one image is both the dark backdrop and the graphic the Button uses, so it has to cover
    // the whole overlay and keep receiving taps.
    auto& shade = W::panelBacking(overlay, kNight);
    // It holds the screen like a panel; the second tap of a double tap on the summon button
    // skips nothing.
    overlay.addComponent<ModalPanel>().ignorePressesFor = 0.3f;
    auto& tap = overlay.addComponent<Button>();
    tap.targetGraphic = &shade;
    // `reveal` is handed to the listener as its target and comes back as `r`, so the lambda
    // captures nothing.
    tap.onClick.AddListener(reveal, [](SummonReveal& r) { r.OnTapped(); });

    const W::Theme& t = W::theme(root);
    // Shares the stone's anchor and is created first, so it lies centred behind it and reaches 120
    // units past it on each side.
    auto& glow = W::pinned(overlay, "StoneGlow", {0.5f, 0.58f}, {0, 0}, {460, 460}).addComponent<Image>();
    glow.spritePath = t.art("reward_glow.png");
    // Taps on the glow and the stone must fall through to the overlay's Button.
    glow.raycastTarget = false;
    auto& stone = W::pinned(overlay, "Stone", {0.5f, 0.58f}, {0, 0}, {220, 220}).addComponent<Image>();
    stone.spritePath = "Assets/Resources_moved/召喚/召喚石.png";
    stone.preserveAspect = true;
    stone.raycastTarget = false;

    SceneObject& cards = W::pinned(overlay, "Cards", {0.5f, 0.56f}, {0, 0}, {500, 500});
    // Four columns take 4 x 112 + 3 x 10 = 478 of the 500 width, and three rows take 3 x 150 + 2 x
    // 12 = 474 of the height. A larger card or a fourth row would outgrow the box.
    W::cells(cards, 4, kCardSize, {10, 12});
    SceneObject& cardTemplate = buildCardTemplate(cards);

    SceneObject& hintBox = W::pinned(overlay, "HintBox", {0.5f, 0.0f}, {0, 90}, {460, 44});
    W::stack(hintBox, Axis::Vertical, 0, {}, TextAnchor::MiddleCenter);
    auto& hint = W::lineLabel(hintBox, "Hint", {}, W::TextStyle::Body, t.cream);
    SetText(hint, "Summon.RevealHint");

    reveal.stone = &stone.sceneObject();
    reveal.stoneGlow = &glow;
    reveal.cardContainer = &cards;
    reveal.cardTemplate = &cardTemplate;
    reveal.hint = &hint;
    // Only the overlay is closed. Switching off the root instead would also stop the SummonReveal
    // component and its audio source.
    overlay.SetActive(false);
    return reveal;
}

}  // namespace Vellum::Scenes
