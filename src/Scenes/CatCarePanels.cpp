#include "Scenes/CatCarePanels.hpp"

#include "Cats/FriendshipViewController.hpp"
#include "Cats/GiftDisplay.hpp"
#include "Cats/GiftObjectController.hpp"
#include "Cats/PackageController.hpp"
#include "Cats/PackageDraging.hpp"
#include "Collection/CatDataInfo.hpp"
#include "Collection/CatDataInfoController.hpp"
#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/CanvasGroup.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectMask2D.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/ScrollRect.hpp"
#include "Platform/UI/Slider.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/UiParts.hpp"
#include "Scenes/Widgets.hpp"

#include <string>

#include <tuple>

namespace Vellum::Scenes {

using namespace Platform;

namespace {

constexpr Color kInk = Ui::kInk;
constexpr Color kCard{1.0f, 0.97f, 0.92f, 1};
constexpr float kEntryWidth = 104;

std::string art(const char* file) { return Ui::uiArt(file); }

using Ui::element;
using Ui::label;
using Ui::picture;
using Ui::pictureButton;

// A bar of a track picture with a filling that the slider stretches.
Slider& bar(Engine& engine, const std::string& name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
            const char* filling) {
    SceneObject& object = element(engine, name, parent, anchor, position, size);
    object.addComponent<Image>().spritePath = art("bar_track.png");
    auto& slider = object.addComponent<Slider>();
    slider.interactable = false;
    SceneObject& fill = engine.createObject("Fill", &object);
    auto& fillRect = fill.addComponent<RectTransform>();
    fillRect.stretch();
    auto& fillImage = fill.addComponent<Image>();
    fillImage.spritePath = art(filling);
    fillImage.raycastTarget = false;
    slider.fillRect = &fillRect;
    return slider;
}

// A panel's frame with its title and a close button that hides `panel`.
SceneObject& framed(Engine& engine, SceneObject& panel, Vec2 size, LocalText title, const char* closeName) {
    SceneObject& frame = element(engine, "Frame", panel, {0.5f, 0.5f}, {0, 0}, size);
    frame.addComponent<Image>().spritePath = art("panel_frame.png");
    label(engine, "Title", frame, {0.5f, 1}, {0, -46}, {size.x - 160, 48}, std::move(title), 32);
    Ref<SceneObject> target(&panel);
    pictureButton(engine, closeName, frame, {1, 1}, {-44, -44}, {60, 60}, art("button_close.png"))
        .onClick.AddListener([target] {
            if (target) target->SetActive(false);
        });
    return frame;
}

// One list entry, the template the panel copies for every ordinary gift.
SceneObject& giftEntryTemplate(Engine& engine, SceneObject& parent) {
    SceneObject& entry = element(engine, "GiftEntry", parent, {0, 0.5f}, {0, 0}, {96, 132});
    auto& card = entry.addComponent<Image>();
    card.color = kCard;
    auto& button = entry.addComponent<Button>();
    button.targetGraphic = &card;
    auto& controller = entry.addComponent<GiftObjectController>();
    button.onClick.AddListener(controller, &GiftObjectController::SendGift);
    auto& icon = picture(engine, "Icon", entry, {0.5f, 1}, {0, -34}, {56, 56}, "");
    icon.raycastTarget = false;
    controller.icon = &icon;
    // Its name and the experience it gives, under the picture.
    Text& name = label(engine, "Name", entry, {0.5f, 1}, {0, -72}, {90, 18}, {}, 16);
    name.wrap = false;
    name.fit = TextFit::Shrink;
    name.minFontSize = 11;
    controller.nameText = &name;
    Text& experience = label(engine, "Experience", entry, {0.5f, 1}, {0, -90}, {90, 16}, {}, 14, {0.3f, 0.55f, 0.3f, 1});
    experience.wrap = false;
    experience.fit = TextFit::Shrink;
    experience.minFontSize = 10;
    controller.experienceText = &experience;
    auto& currency = picture(engine, "CostIcon", entry, {0, 0}, {22, 18}, {26, 26}, "");
    currency.raycastTarget = false;
    controller.costTypeIcon = &currency;
    Text& count = label(engine, "Count", entry, {0.5f, 0}, {12, 18}, {70, 28}, {}, 20);
    count.wrap = false;
    controller.countText = &count;
    entry.SetActive(false);
    return entry;
}

// The box: its picture, five slots on its face, and the drag onto the cat.
SceneObject& giftBox(Engine& engine, SceneObject& parent, GiftDisplay& display) {
    SceneObject& box = element(engine, kGiftBox, parent, {0, 0}, {0, 0}, {132, 132});
    box.addComponent<Image>().spritePath = art("gift_box.png");
    box.addComponent<CanvasGroup>();
    auto& slots = box.addComponent<PackageController>();
    const Vec2 places[] = {{-34, 4}, {0, 4}, {34, 4}, {-17, -30}, {17, -30}};
    Ref<Image>* refs[] = {&slots.pack1, &slots.pack2, &slots.pack3, &slots.pack4, &slots.pack5};
    for (int i = 0; i < PackageController::kSlots; ++i) {
        auto& image = picture(engine, "Slot" + std::to_string(i + 1), box, {0.5f, 0.5f}, places[i], {36, 36}, "");
        image.raycastTarget = false;
        image.sceneObject().SetActive(false);
        *refs[i] = &image;
    }
    auto& drag = box.addComponent<PackageDraging>();
    drag.giftDisplay = &display;
    display.giftBox = &box;
    return box;
}

}  // namespace

CatDataInfoController& buildCatLevelPanel(Engine& engine, SceneObject& canvasRoot) {
    SceneObject& holder = engine.createObject(kCatStatPanel, &canvasRoot);
    holder.addComponent<RectTransform>().stretch();
    auto& graph = holder.addComponent<FlowGraph>();
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        graph.LoadFromAsset(CatDataInfoController::kFlowGraphAsset, *registry);
    } else {
        Log::error("The cat level panel has no state behaviour registry; it will not show");
    }

    SceneObject& card = element(engine, kCatLevelPanel, holder, {0.5f, 1}, {0, -262}, {480, 240});
    card.addComponent<Image>().spritePath = art("level_card.png");
    card.addComponent<CanvasGroup>().blocksRaycasts = false;
    auto& info = card.addComponent<CatDataInfo>();
    info.catPortrait = &picture(engine, "CatPortrait", card, {0, 1}, {92, -92}, {112, 112}, "");
    Text& name = label(engine, "CatName", card, {0, 1}, {262, -62}, {220, 44}, {}, 30);
    name.alignment = TextAnchor::MiddleLeft;
    info.catName = &name;
    label(engine, "AtkCaption", card, {0, 1}, {190, -112}, {76, 36}, std::string("ATK"), 24, {0.85f, 0.35f, 0.3f, 1});
    Text& atk = label(engine, "CatATK", card, {0, 1}, {288, -112}, {120, 36}, {}, 26);
    atk.alignment = TextAnchor::MiddleLeft;
    info.catATK = &atk;
    info.levelText = &label(engine, "LevelText", card, {1, 1}, {-76, -80}, {120, 56}, {}, 36, {0.85f, 0.4f, 0.2f, 1});
    info.expBar = &bar(engine, "ExpBar", card, {0.5f, 0}, {0, 58}, {400, 40}, "bar_exp.png");
    info.expAmount = &label(engine, "ExpAmount", card, {0.5f, 0}, {0, 58}, {300, 36}, {}, 22);
    // What the box brought, under the level; the level swells with a fanfare as each is reached.
    Text& gained = label(engine, "ExpGained", card, {1, 1}, {-76, -122}, {150, 32}, {}, 22, {0.3f, 0.6f, 0.3f, 1});
    gained.wrap = false;
    gained.fit = TextFit::Shrink;
    info.expGained = &gained;
    auto& fanfare = card.addComponent<AudioSource>();
    fanfare.clip = AudioClip::Load("Assets/Resources/SoundEffect/LevelUp.wav");
    fanfare.outputAudioMixerGroup = "sfx";
    info.levelUpSound = &fanfare;

    auto& controller = holder.addComponent<CatDataInfoController>();
    controller.catStatPanel = &holder;

    // Sparkles over the cat while the panel is up.
    SceneObject& sparkles = engine.createObject("LevelUpSparkles");
    sparkles.transform().setPosition({0, -0.4f, 0});
    auto& particles = sparkles.addComponent<ParticleSystem>();
    particles.sortingOrder = 50;
    particles.emissionRate = 14;
    particles.startLifetimeMin = 0.6f;
    particles.startLifetimeMax = 1.2f;
    particles.startSpeedMin = 0.6f;
    particles.startSpeedMax = 1.6f;
    particles.startSize = 0.45f;
    particles.coneAngle = 140;
    particles.shapeRadius = 1.2f;
    particles.startColor = {1, 1, 1, 1};
    if (auto* cache = textureCache()) {
        auto loaded = cache->loadSprite(art("sparkle.png"));
        if (loaded.success) particles.sprite = loaded.sprite;
    }
    controller.particleEffect = &particles;
    return controller;
}

GiftDisplay& buildGiftPanel(Engine& engine, SceneObject& canvasRoot, SceneObject* rewardControl,
                            CatDataInfoController* levelPanel) {
    // Top left, clear of the side buttons on the right and of most of the cat.
    SceneObject& panel = element(engine, kGiftList, canvasRoot, {0, 1}, {219, -286}, {422, 300});
    auto& display = panel.addComponent<GiftDisplay>();
    display.rewardControl = rewardControl;
    display.catStatController = levelPanel;
    SceneObject& frame = framed(engine, panel, {422, 300}, Key("CatCare.GiveGift"), kGiftListCloseButton);

    // The ordinary gifts, side by side; the list snaps to an entry.
    SceneObject& view = element(engine, "GiftListView", frame, {0.5f, 1}, {0, -146}, {364, 136});
    view.addComponent<RectMask2D>();
    view.addComponent<Image>().color = {1, 1, 1, 0};
    auto& scroll = view.addComponent<ScrollRect>();
    scroll.vertical = false;
    scroll.paged = true;
    scroll.pageSpacing = kEntryWidth;
    SceneObject& content = element(engine, "GiftListContent", view, {0, 0.5f}, {0, 0}, {kEntryWidth, 136});
    scroll.content = content.getComponent<RectTransform>();
    display.giftList = &scroll;
    display.giftListContent = &content;
    display.giftEntryTemplate = &giftEntryTemplate(engine, frame);
    // Arrows at the list's edges while more gifts lie that way.
    for (auto [name, x, glyph, ref] : {std::tuple{"MoreGiftsLeft", -194.0f, "‹", &display.moreToTheLeft},
                                       std::tuple{"MoreGiftsRight", 194.0f, "›", &display.moreToTheRight}}) {
        Text& arrow = label(engine, name, frame, {0.5f, 1}, {x, -146}, {26, 60}, LocalText(std::string(glyph)), 44, {0.62f, 0.42f, 0.3f, 1});
        arrow.raycastTarget = false;
        arrow.sceneObject().SetActive(false);
        *ref = &arrow.sceneObject();
    }
    display.entriesInView = static_cast<int>(364 / kEntryWidth);

    // The bonus gift: the multiplier (its five children are its lights) and the purchase.
    Button& multiplier = pictureButton(engine, kCostMultiplierButton, frame, {0, 0}, {106, 56}, {150, 72},
                                       art("button_secondary.png"));
    for (int i = 0; i < 5; ++i) {
        auto& light = picture(engine, "Light" + std::to_string(i + 1), multiplier.sceneObject(), {0.5f, 0},
                              {-44.0f + 22.0f * static_cast<float>(i), 17}, {20, 20}, art("light_on.png"));
        light.raycastTarget = false;
        light.sceneObject().SetActive(i == 0);
    }
    display.multiplierButton = &multiplier.sceneObject();
    multiplier.onClick.AddListener(display, &GiftDisplay::OnClickMultiplierButton);
    // Over the button's face, but not its child: the button's children are its lights.
    display.multiplierText = &label(engine, "MultiplierText", frame, {0, 0}, {106, 66}, {120, 36}, std::string("X1"), 28, kInk);

    Button& purchase = pictureButton(engine, kPurchaseButton, frame, {1, 0}, {-120, 56}, {204, 72}, art("button_primary.png"));
    purchase.onClick.AddListener(display, &GiftDisplay::PurchaseGiftItem);
    auto& bonus = label(engine, "BonusCaption", purchase.sceneObject(), {0.5f, 0.5f}, {-62, 4}, {64, 36},
                        Key("Shop.BuyMore"), 24, kInk);
    bonus.wrap = false;  // "Buy more" shrinks to the room "加購" leaves
    bonus.fit = TextFit::Shrink;
    bonus.minFontSize = 12;
    auto& price = picture(engine, "BonusCurrency", purchase.sceneObject(), {0.5f, 0.5f}, {-10, 4}, {38, 38}, "");
    price.raycastTarget = false;
    display.balanceIcon = &price;
    Text& priceText = label(engine, "BonusPrice", purchase.sceneObject(), {0.5f, 0.5f}, {48, 4}, {80, 36}, {}, 26, kInk);
    priceText.wrap = false;
    display.priceText = &priceText;

    // The box, below the panel beside the cat, with a hint.
    SceneObject& boxPlace = element(engine, "GiftBoxPlace", panel, {0, 0}, {84, -272}, {150, 190});
    SceneObject& box = giftBox(engine, boxPlace, display);
    auto* boxRect = box.getComponent<RectTransform>();
    boxRect->anchorMin = boxRect->anchorMax = {0.5f, 1};
    boxRect->anchoredPosition = {0, -66};
    label(engine, "GiftBoxHint", boxPlace, {0.5f, 0}, {0, 24}, {160, 44}, Key("CatCare.DragOntoCat"), 20);

    panel.SetActive(false);
    return display;
}

FriendshipViewController& buildFriendshipPanel(Engine& engine, SceneObject& canvasRoot, SceneObject* rewardControl) {
    (void)engine;
    namespace W = Widgets;
    const W::Theme& t = W::theme(canvasRoot);
    W::Modal panel = W::modal(canvasRoot, kFriendshipPanel, Key("Common.Friendship"), {500, 660});
    auto& view = panel.root.addComponent<FriendshipViewController>();
    view.rewardController = rewardControl;
    W::closeButton(panel, kFriendshipCloseButton);

    // The level on a heart beside the points toward the next one.
    SceneObject& header = W::row(panel.body, "FriendshipHeader", 10, {}, TextAnchor::MiddleLeft);
    W::preferSize(header, {0, 72});
    W::picture(header, "FriendshipHeart", art("heart.png"), {64, 64});
    Text& level = W::lineLabel(header, "FriendshipLevel", {}, W::TextStyle::Title);
    level.alignment = TextAnchor::MiddleLeft;
    W::preferSize(level.sceneObject(), {64, 48});
    SceneObject& points = W::column(header, "PointsColumn", 4, {}, TextAnchor::MiddleCenter);
    W::flexible(points, 1, 0);
    W::lineLabel(points, "PointsCaption", Key("Friendship.Points"), W::TextStyle::Caption);
    Slider& pointsBar = bar(engine, "FriendshipPoints", points, {0.5f, 0.5f}, {0, 0}, {260, 34}, "bar_friendship.png");
    W::preferSize(pointsBar.sceneObject(), {260, 34});
    view.friendshipLevel = &level;
    view.friendshipPointsProgress = &pointsBar;
    Text& pointsText = W::lineLabel(W::filling(pointsBar.sceneObject(), "PointsArea", W::Padding::symmetric(8, 2)),
                                    "FriendshipPointsText", {}, W::TextStyle::Caption);
    pointsText.sceneObject().getComponent<RectTransform>()->stretch();
    view.friendshipPointsText = &pointsText;

    // The three quests: a picture, the task (shrinking to its place) and the claim.
    Ref<FriendshipViewController> target(&view);
    for (int i = 0; i < FriendshipViewController::kSlots; ++i) {
        SceneObject& row = W::row(panel.body, "FriendshipQuest" + std::to_string(i + 1), 10, W::Padding::symmetric(10, 8),
                                  TextAnchor::MiddleLeft);
        W::preferSize(row, {436, 100});
        W::panelBacking(row, t.card);
        auto& image = W::element(row, "QuestImage", {84, 84}).addComponent<Image>();
        image.preserveAspect = true;
        Text& text = W::label(row, "QuestText", {}, W::TextStyle::Caption);
        text.fontSize = 22;
        text.alignment = TextAnchor::MiddleLeft;
        text.fit = TextFit::Shrink;
        text.minFontSize = 14;
        W::flexible(W::preferSize(text.sceneObject(), {0, 84}).sceneObject(), 1, 0);
        Button& claim = W::button(row, "FriendshipQuestButton" + std::to_string(i + 1), Key("Common.Claim"), W::ButtonArt::Primary,
                                  {108, 58});
        claim.interactable = false;
        claim.onClick.AddListener([target, i] {
            if (target) target->MarkQuestCompleted(i);
        });
        SetText(*claim.sceneObject().getComponentInChildren<Text>(true), "Common.Claim");
        view.questRows.emplace_back(&row);
        if (i == 0) {
            view.quest1Image = &image, view.quest1Text = &text, view.quest1Button = &claim;
        } else if (i == 1) {
            view.quest2Image = &image, view.quest2Text = &text, view.quest2Button = &claim;
        } else {
            view.quest3Image = &image, view.quest3Text = &text, view.quest3Button = &claim;
        }
    }

    // Level 100: a finished state where the quests were.
    SceneObject& maxed = W::column(panel.body, "FriendshipMaxed", 12, W::Padding::symmetric(20, 16), TextAnchor::MiddleCenter);
    W::preferSize(maxed, {436, 300});
    W::panelBacking(maxed, t.card);
    W::picture(maxed, "MaxedHeart", art("heart.png"), {150, 150});
    Text& maxedText = W::label(maxed, "MaxedText", {}, W::TextStyle::Heading);
    maxedText.fit = TextFit::Shrink;
    maxedText.minFontSize = 18;
    W::preferSize(maxedText.sceneObject(), {396, 96});
    SetText(maxedText, "Friendship.Maxed");
    maxed.SetActive(false);
    view.maxedState = &maxed;

    // What is left to do beside the level-up.
    W::spacer(panel.body);
    SceneObject& footer = W::row(panel.body, "FriendshipFooter", 16, {}, TextAnchor::MiddleCenter);
    W::preferSize(footer, {0, 76});
    Text& indicator = W::lineLabel(footer, "FriendshipUpgradeIndicator", Key("Common.NotYet"), W::TextStyle::Body);
    indicator.fontSize = 26;
    W::preferSize(indicator.sceneObject(), {130, 40});
    Button& upgrade = W::button(footer, kFriendshipUpgradeButton, Key("CatCare.RaiseFriendship"), W::ButtonArt::Primary, {220, 76});
    upgrade.interactable = false;
    upgrade.onClick.AddListener(view, &FriendshipViewController::UpgradeCatFriendship);
    view.friendshipUpgradeButton = &upgrade;
    view.friendshipUpgradeIndicateText = &indicator;
    return view;
}

void addCatCareToHome(Engine& engine, SceneObject& homeView, SceneObject* rewardControl) {
    GiftDisplay& gifts = buildGiftPanel(engine, homeView, rewardControl, nullptr);
    FriendshipViewController& friendship = buildFriendshipPanel(engine, homeView, rewardControl);
    CatDataInfoController& level = buildCatLevelPanel(engine, homeView);
    gifts.catStatController = &level;

    SceneObject* column = homeView.findChild(kHomeSideButtons);
    if (!column) {
        Log::error("Home: no side column \"HomeSideButtons\"; the gift box and friendship cannot be opened");
        return;
    }
    Ref<SceneObject> giftPanel(&gifts.sceneObject());
    Ref<SceneObject> friendshipPanel(&friendship.sceneObject());
    addHomeSideButton(engine, *column, kGiftBoxButton, art("side_gift.png"), Key("Home.GiftBox"))
        .onClick.AddListener([giftPanel, friendshipPanel] {
            if (friendshipPanel) friendshipPanel->SetActive(false);
            if (giftPanel) giftPanel->SetActive(!giftPanel->activeSelf());
        });
    addHomeSideButton(engine, *column, kFriendshipButton, art("side_friendship.png"), Key("Common.Friendship"))
        .onClick.AddListener([giftPanel, friendshipPanel] {
            if (giftPanel) giftPanel->SetActive(false);
            if (friendshipPanel) friendshipPanel->SetActive(true);
        });
}

}  // namespace Vellum::Scenes
