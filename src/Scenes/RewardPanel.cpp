#include "Scenes/RewardPanel.hpp"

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
#include "Summon/UnlockCatViewController.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

// What a panel that answers a purchase or a win ignores after it appears: the second tap of
// a quick double tap on the button that opened it.
constexpr float kFreshPanelPressGuard = 0.4f;
constexpr int kRewardCanvasOrder = 400;  // above the screens, below the loading overlays
constexpr const char* kShopIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
constexpr const char* kUnlockSound = "Assets/Resources/SoundEffect/UnlockNewCat.wav";
constexpr Vec2 kCardSize{104, 150};
constexpr Vec2 kSpecialPartSize{200, 230};  // the new cat's picture, and the column beside it
constexpr Color kFriendshipPink{0.85f, 0.3f, 0.45f, 1};

Modal guardedModal(SceneObject& root, const char* name, const char* titleKey, Vec2 size, const char* frameArt) {
    Modal panel = modal(root, name, Key(titleKey), size, frameArt);
    panel.root.getComponent<ModalPanel>()->ignorePressesFor = kFreshPanelPressGuard;
    return panel;
}

// The card template: on its backdrop, the icon, the reward's name and "X{count}".
SceneObject& buildCardTemplate(SceneObject& content) {
    SceneObject& card = element(content, "RewardItem", kCardSize);
    card.setTag(RewardController::kRewardItemTag);
    card.addComponent<Image>().spritePath = theme(content).art("reward_card_frame.png");
    stack(card, Axis::Vertical, 2, {6, 6, 10, 6});
    auto& icon = picture(card, "Icon", theme(content).art("reward_placeholder.png"), {72, 72});
    // A long name ("Adventure Tickets") takes two lines before it shrinks.
    auto& name = label(card, "NameText", {}, TextStyle::Small);
    name.fit = TextFit::Shrink;
    name.maxLines = 2;
    name.minFontSize = 11;
    flexible(name.sceneObject(), 1, 1);
    auto& count = lineLabel(card, "CountText", std::string("X0"), TextStyle::Body);
    // The guarantee's prize wears a gold badge on its top edge.
    SceneObject& mark = pinned(card, "GuaranteeMark", Anchor::Top, {0, 10}, {92, 26});
    mark.addComponent<Platform::LayoutElement>().ignoreLayout = true;
    panelBacking(mark, {1.0f, 0.83f, 0.31f, 1});
    stack(mark, Axis::Vertical, 0, {3, 3, 1, 1}, TextAnchor::MiddleCenter);
    lineLabel(mark, "Text", Key("Summon.GuaranteeBadge"), TextStyle::Small);
    mark.SetActive(false);
    auto& item = card.addComponent<RewardItemController>();
    item.rewardIcon = &icon;
    item.rewardCountText = &count;
    item.rewardNameText = &name;
    item.guaranteeMark = &mark;
    card.SetActive(false);
    return card;
}

// The special area: a cat picture, a profile picture and a friendship level, each hidden
// until a reward asks for it; or a story beside the cat it is about.
void buildSpecialArea(SceneObject& body, RewardController& controller) {
    SceneObject& area = row(body, "SpecialRewardPanel");
    preferSize(area, {0, 230});

    SceneObject& catControl = element(area, "SpecialCatImageControl", kSpecialPartSize);
    preferSize(catControl, kSpecialPartSize);
    stack(catControl, Axis::Vertical, 4);
    picture(catControl, "CatImage", "", {190, 190});
    catControl.addComponent<Image>().spritePath = theme(body).art("reward_glow.png");
    lineLabel(catControl, "Caption", Key("Reward.NewCatPicture"), TextStyle::Caption);
    catControl.SetActive(false);

    SceneObject& side = element(area, "SpecialSide", kSpecialPartSize);
    preferSize(side, kSpecialPartSize);
    stack(side, Axis::Vertical, 8, {}, TextAnchor::MiddleCenter);
    SceneObject& pfpControl = element(side, "SpecialProfilePicControl", {200, 130});
    preferSize(pfpControl, {200, 130});
    stack(pfpControl, Axis::Vertical, 2);
    picture(pfpControl, "ProfilePic", "", {96, 96});
    lineLabel(pfpControl, "Caption", Key("Reward.NewPortrait"), TextStyle::Caption);
    pfpControl.SetActive(false);

    SceneObject& friendship = element(side, "SpecialFriendshipControl", {200, 92});
    preferSize(friendship, {200, 92});
    stack(friendship, Axis::Vertical, 0);
    lineLabel(friendship, "Caption", Key("Friendship.Level"), TextStyle::Caption);
    SceneObject& levelRow = row(friendship, "LevelRow", 8);
    auto& level = lineLabel(levelRow, "FriendshipLevelText", {}, TextStyle::Title, kFriendshipPink);
    level.fontSize = 40;
    auto& badge = picture(levelRow, "FriendshipBadge", theme(body).art("heart_badge.png"), {52, 52});
    stack(badge.sceneObject(), Axis::Vertical, 0, {4, 4, 4, 8}, TextAnchor::MiddleCenter);
    auto& indicate = lineLabel(badge.sceneObject(), "FriendshipIndicateText", {}, TextStyle::Small);
    friendship.SetActive(false);

    // A story quest's story: the cat it is about beside its words.
    SceneObject& story = element(area, "SpecialStoryControl", {428, 230});
    preferSize(story, {428, 230});
    stack(story, Axis::Horizontal, 12, {}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(story, "StoryCat", "", {140, 140});
    auto& storyText = label(story, "StoryText", {}, TextStyle::Caption);
    storyText.alignment = TextAnchor::MiddleLeft;
    storyText.fit = TextFit::Shrink;
    storyText.minFontSize = 14;
    flexible(storyText.sceneObject(), 1, 1);
    story.SetActive(false);
    area.SetActive(false);

    controller.specialRewardPanel = &area;
    controller.specialRewardCatImageControl = &catControl;
    controller.specialRewardProfilePicControl = &pfpControl;
    controller.specialRewardFriendshipControl = &friendship;
    controller.specialRewardFriendshipLevelText = &level;
    controller.specialRewardFriendshipIndicateText = &indicate;
    controller.specialRewardStoryControl = &story;
    controller.specialRewardStoryText = &storyText;
}

void hideSpecialArea(RewardController& controller) {
    for (const auto& part : {controller.specialRewardCatImageControl, controller.specialRewardProfilePicControl,
                             controller.specialRewardFriendshipControl, controller.specialRewardStoryControl,
                             controller.specialRewardPanel}) {
        if (part) part->SetActive(false);
    }
}

// The panel is a column: the special area (when a reward opens it), the cards in a grid that
// takes the room left and shrinks them when they are many, the confirm button.
void buildRewardList(SceneObject& root, RewardController& controller) {
    Modal panel = guardedModal(root, kRewardPanel, "Reward.Title", {500, 800}, "reward_frame.png");
    buildSpecialArea(panel.body, controller);
    SceneObject& content = element(panel.body, kRewardContent, {0, 0});
    flexible(content, 1, 1);
    auto& grid = cells(content, 4, kCardSize, {10, 10});
    grid.childAlignment = TextAnchor::MiddleCenter;
    grid.shrinkToFit = true;
    SceneObject& cardTemplate = buildCardTemplate(content);

    auto& confirm = button(panel.body, kRewardConfirmButton, Key("Common.OK"), ButtonArt::Primary,
                           theme(root).wideButtonSize);
    // The special area belongs to one opening: the confirm button closes it with the panel.
    confirm.onClick.AddListener(controller, [](RewardController& c) {
        hideSpecialArea(c);
        c.ConfirmRewards();
    });

    controller.rewardPanel = &panel.root;
    controller.rewardContent = &content;
    controller.rewardItemTemplate = &cardTemplate;
    controller.rewardCatPanel = &panel.frame;
    controller.rewardConfirmationButton = &confirm.sceneObject();
}

void buildUnlockCatPage(SceneObject& root, RewardController& controller) {
    Modal panel = guardedModal(root, kUnlockCatPanel, "Reward.NewCat", {500, 800}, "reward_frame.png");
    // The cat on its glow, its tier badge on the stage's top left corner.
    SceneObject& stage = element(panel.body, "Stage", {428, 428});
    picture(stage, "Glow", theme(root).art("reward_glow.png"), {428, 428});
    auto& catImage = picture(stage, "CatImage", "", {330, 330});
    auto& tierImage = pinned(stage, "TierImage", Anchor::TopLeft, {0, 0}, {96, 96}).addComponent<Image>();
    tierImage.preserveAspect = true;
    tierImage.raycastTarget = false;
    tierImage.color = {1, 1, 1, 0};  // shows once its picture settled
    auto& name = lineLabel(panel.body, "CatNameText", {}, TextStyle::Title);
    name.fontSize = 40;
    spacer(panel.body);
    auto& page = panel.root.addComponent<UnlockCatViewController>();
    auto& sound = panel.root.addComponent<AudioSource>();
    sound.clip = AudioClip::Load(kUnlockSound);
    sound.outputAudioMixerGroup = "sfx";
    page.unlockedCatImage = &catImage;
    page.unlockedCatTierImage = &tierImage;
    page.unlockedCatNameText = &name;
    page.unlockNewCatSFX = &sound;

    Ref<SceneObject> panelRef(&panel.root);
    auto& confirm = button(panel.body, kUnlockCatConfirmButton, Key("Reward.Wonderful"), ButtonArt::Primary,
                           theme(root).wideButtonSize);
    confirm.onClick.AddListener(page, [panelRef](UnlockCatViewController& view) {
        if (panelRef) panelRef->SetActive(false);
        view.ConfirmReward();
    });
    controller.unlockCatPanel = &panel.root;
}

// A shortfall panel: what ran short, what it takes (when the caller tells), and below them
// "Got it" beside the way on.
struct ShortfallTexts {
    const char* name;
    const char* titleKey;
    const char* messageKey;
    const char* currencyIcon;
    const char* closeName;
    const char* goKey;
};

SceneObject& buildShortfallPanel(SceneObject& root, const ShortfallTexts& texts, Text** costText,
                                 RewardController& controller, RewardController::Shortfall shortfall) {
    Modal panel = guardedModal(root, texts.name, texts.titleKey, {460, 420}, "notice_frame.png");
    label(panel.body, "Message", Key(texts.messageKey)).alignment = TextAnchor::MiddleCenter;
    if (costText) {
        SceneObject& cost = row(panel.body, "CostRow", 10);
        lineLabel(cost, "Need", Key("Shortfall.Need"), TextStyle::Heading);
        picture(cost, "Icon", std::string(kShopIcons) + texts.currencyIcon + ".png", {54, 54});
        auto& figure = lineLabel(cost, "CostText", {}, TextStyle::Title, theme(root).warning);
        figure.fontSize = 32;
        *costText = &figure;
    }
    spacer(panel.body);
    SceneObject& buttons = dialogButtons(panel);
    Ref<SceneObject> panelRef(&panel.root);
    button(buttons, texts.closeName, Key("Common.GotIt"), ButtonArt::Secondary, {180, 76}).onClick.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    // The way on: where more of what ran short can be had.
    auto& go = button(buttons, std::string(texts.name) + "GoButton", Key(texts.goKey), ButtonArt::Primary, {180, 76});
    go.onClick.AddListener(controller, [shortfall](RewardController& c) { c.GoFromShortfall(shortfall); });
    return panel.root;
}

}  // namespace

RewardController& buildRewardPanel(Engine& engine) {
    SceneObject& root = engine.createObject(kRewardControl);
    root.addComponent<Canvas>().sortingOrder = kRewardCanvasOrder;
    auto& controller = root.addComponent<RewardController>();

    buildRewardList(root, controller);
    buildUnlockCatPage(root, controller);

    using Shortfall = RewardController::Shortfall;
    controller.cookieInsufficientPanel = &buildShortfallPanel(
        root,
        {kCookieInsufficientPanel, "Shortfall.Cookies", "Shortfall.CookiesText", "cookie", kCookieInsufficientCloseButton,
         "Shortfall.GoCookies"},
        nullptr, controller, Shortfall::Cookies);
    Text* gemCost = nullptr;
    controller.gemInsufficientPanel = &buildShortfallPanel(
        root,
        {kGemInsufficientPanel, "Shortfall.Gems", "Shortfall.GemsText", "gem", kGemInsufficientCloseButton,
         "Shortfall.GoGemStore"},
        &gemCost, controller, Shortfall::Gems);
    controller.gemInsufficientCostText = gemCost;
    Text* ticketCost = nullptr;
    controller.summonTicketInsufficientPanel = &buildShortfallPanel(
        root,
        {kSummonTicketInsufficientPanel, "Shortfall.SummonTickets", "Shortfall.SummonTicketsText", "summonTicket",
         kSummonTicketInsufficientCloseButton, "Shortfall.GoSummonTickets"},
        &ticketCost, controller, Shortfall::SummonTickets);
    controller.summonTicketInsufficientCostText = ticketCost;
    return controller;
}

}  // namespace Vellum::Scenes
