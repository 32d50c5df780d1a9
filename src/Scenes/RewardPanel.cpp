#include "Scenes/RewardPanel.hpp"

#include "Framework/LocalizedText.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/ModalPanel.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/SummonWidgets.hpp"
#include "Summon/RewardController.hpp"
#include "Summon/RewardItemController.hpp"
#include "Summon/UnlockCatViewController.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using namespace SummonWidgets;

namespace {
// What a panel that answers a purchase or a win ignores after it appears: the second tap of
// a quick double tap on the button that opened it.
constexpr float kFreshPanelPressGuard = 0.4f;

SceneObject& guardedModal(Engine& engine, const char* name, SceneObject& root, const char* title, Vec2 size,
                          const char* frameArt) {
    SceneObject& panel = modal(engine, name, root, title, size, frameArt);
    panel.getComponent<ModalPanel>()->ignorePressesFor = kFreshPanelPressGuard;
    return panel;
}
}  // namespace

namespace {

constexpr int kRewardCanvasOrder = 400;  // above the screens, below the loading overlays
constexpr const char* kShopIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
constexpr const char* kUnlockSound = "Assets/Resources/SoundEffect/UnlockNewCat.wav";

// The card template: its backdrop, the icon, the reward's name and "X{count}".
SceneObject& buildCardTemplate(Engine& engine, SceneObject& content, Vec2 size) {
    SceneObject& card = element(engine, "RewardItem", content, {0, 0}, size);
    card.setTag(RewardController::kRewardItemTag);
    card.addComponent<Image>().spritePath = uiArt("reward_card_frame.png");
    auto& count = label(engine, "CountText", card, {0, -size.y / 2 + 18}, {size.x - 8, 28}, "X0", 22);
    auto& icon = picture(engine, "Icon", card, {0, 22}, {84, 84}, uiArt("reward_placeholder.png"));
    auto& name = label(engine, "NameText", card, {0, -size.y / 2 + 44}, {size.x - 8, 24}, "", 16);
    name.wrap = false;
    // The guarantee's prize wears a gold badge on its top edge.
    SceneObject& mark = element(engine, "GuaranteeMark", card, {0, size.y / 2 - 4}, {92, 26});
    mark.addComponent<Image>().color = {1.0f, 0.83f, 0.31f, 1};
    auto& markText = label(engine, "Text", mark, {0, 0}, {86, 24}, "", 16);
    markText.wrap = false;
    markText.fit = TextFit::Shrink;
    Vellum::SetText(markText, "Summon.GuaranteeBadge");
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
// until a reward asks for it.
void buildSpecialArea(Engine& engine, SceneObject& frame, RewardController& controller) {
    SceneObject& area = element(engine, "SpecialRewardPanel", frame, {0, 180}, {440, 220});
    SceneObject& catControl = element(engine, "SpecialCatImageControl", area, {-110, 0}, {210, 210});
    catControl.addComponent<Image>().spritePath = uiArt("reward_glow.png");
    picture(engine, "CatImage", catControl, {0, 0}, {190, 190}, "");
    label(engine, "Caption", catControl, {0, -118}, {210, 26}, "新的喵喵圖", 20);
    catControl.SetActive(false);

    SceneObject& pfpControl = element(engine, "SpecialProfilePicControl", area, {110, 50}, {200, 120});
    picture(engine, "ProfilePic", pfpControl, {0, 10}, {100, 100}, "");
    label(engine, "Caption", pfpControl, {0, -52}, {200, 26}, "新頭貼", 20);
    pfpControl.SetActive(false);

    SceneObject& friendship = element(engine, "SpecialFriendshipControl", area, {110, -60}, {200, 90});
    label(engine, "Caption", friendship, {0, 28}, {200, 28}, "親密度等級", 20);
    auto& level = label(engine, "FriendshipLevelText", friendship, {-10, -14}, {120, 52}, "", 40, {0.85f, 0.3f, 0.45f, 1});
    auto& badge = picture(engine, "FriendshipBadge", friendship, {64, -10}, {52, 52}, uiArt("heart_badge.png"));
    auto& indicate = label(engine, "FriendshipIndicateText", badge.sceneObject(), {0, 2}, {44, 40}, "", 18, kInk);
    friendship.SetActive(false);

    // A story quest's story: the cat it is about beside its words.
    SceneObject& story = element(engine, "SpecialStoryControl", area, {0, 0}, {440, 220});
    picture(engine, "StoryCat", story, {-140, 0}, {150, 150}, "");
    auto& storyText = label(engine, "StoryText", story, {75, 0}, {270, 200}, "", 20, kInk);
    storyText.alignment = TextAnchor::MiddleLeft;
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

void buildRewardList(Engine& engine, SceneObject& root, RewardController& controller) {
    SceneObject& panel = guardedModal(engine, kRewardPanel, root, "獲得獎勵", {500, 800}, "reward_frame.png");
    SceneObject& frame = *panel.findChild("Frame");
    SceneObject& content = element(engine, kRewardContent, frame, {0, 30}, {440, 520});
    controller.cardSize = {104, 140};
    controller.contentAlone = {{0, 30}, {440, 520}};
    controller.contentBelowSpecial = {{0, -100}, {440, 300}};
    buildSpecialArea(engine, frame, controller);
    SceneObject& cardTemplate = buildCardTemplate(engine, content, controller.cardSize);

    auto& confirm = button(engine, kRewardConfirmButton, frame, {0, -318}, "button_primary.png", "確定");
    // The special area belongs to one opening: the confirm button closes it with the panel.
    confirm.onClick.AddListener(controller, [](RewardController& c) {
        hideSpecialArea(c);
        c.ConfirmRewards();
    });

    controller.rewardPanel = &panel;
    controller.rewardContent = &content;
    controller.rewardItemTemplate = &cardTemplate;
    controller.rewardCatPanel = &frame;
    controller.rewardConfirmationButton = &confirm.sceneObject();
}

void buildUnlockCatPage(Engine& engine, SceneObject& root, RewardController& controller) {
    SceneObject& panel = guardedModal(engine, kUnlockCatPanel, root, "新的喵喵加入了！", {500, 800}, "reward_frame.png");
    SceneObject& frame = *panel.findChild("Frame");
    picture(engine, "Glow", frame, {0, 60}, {440, 440}, uiArt("reward_glow.png"));
    auto& catImage = picture(engine, "CatImage", frame, {0, 60}, {330, 330}, "");
    auto& tierImage = picture(engine, "TierImage", frame, {-170, 250}, {96, 96}, "");
    tierImage.color = {1, 1, 1, 0};  // shows once its picture settled
    auto& name = label(engine, "CatNameText", frame, {0, -170}, {420, 60}, "", 40);
    name.wrap = false;
    auto& page = panel.addComponent<UnlockCatViewController>();
    auto& sound = panel.addComponent<AudioSource>();
    sound.clip = AudioClip::Load(kUnlockSound);
    sound.outputAudioMixerGroup = "sfx";
    page.unlockedCatImage = &catImage;
    page.unlockedCatTierImage = &tierImage;
    page.unlockedCatNameText = &name;
    page.unlockNewCatSFX = &sound;

    Ref<SceneObject> panelRef(&panel);
    auto& confirm = button(engine, kUnlockCatConfirmButton, frame, {0, -318}, "button_primary.png", "太棒了！");
    confirm.onClick.AddListener(page, [panelRef](UnlockCatViewController& view) {
        if (panelRef) panelRef->SetActive(false);
        view.ConfirmReward();
    });
    controller.unlockCatPanel = &panel;
}

// A shortfall panel: what ran short, what it takes (when the caller tells), and a close button.
SceneObject& buildShortfallPanel(Engine& engine, SceneObject& root, const char* name, const char* title,
                                 const char* message, const char* currencyIcon, const char* closeName,
                                 Text** costText, RewardController& controller, RewardController::Shortfall shortfall,
                                 const char* goCaption) {
    SceneObject& panel = guardedModal(engine, name, root, title, {460, 420}, "notice_frame.png");
    SceneObject& frame = *panel.findChild("Frame");
    label(engine, "Message", frame, {0, 50}, {380, 70}, message, 24);
    if (costText) {
        SceneObject& row = element(engine, "CostRow", frame, {0, -30}, {380, 60});
        label(engine, "Need", row, {-90, 0}, {100, 50}, "需要", 26);
        picture(engine, "Icon", row, {-10, 0}, {54, 54}, std::string(kShopIcons) + currencyIcon + ".png");
        auto& cost = label(engine, "CostText", row, {104, 0}, {140, 50}, "", 32, {0.8f, 0.25f, 0.3f, 1});
        cost.alignment = TextAnchor::MiddleLeft;
        *costText = &cost;
    }
    Ref<SceneObject> panelRef(&panel);
    button(engine, closeName, frame, {-104, -128}, "button_secondary.png", "知道了", kCaption, {190, 76}, 26)
        .onClick.AddListener([panelRef] {
            if (panelRef) panelRef->SetActive(false);
        });
    // The way on: where more of what ran short can be had.
    auto& go = button(engine, std::string(name) + "GoButton", frame, {104, -128}, "button_primary.png", goCaption,
                      kCaption, {190, 76}, 26);
    go.onClick.AddListener(controller, [shortfall](RewardController& c) { c.GoFromShortfall(shortfall); });
    return panel;
}

}  // namespace

RewardController& buildRewardPanel(Engine& engine) {
    SceneObject& root = engine.createObject(kRewardControl);
    root.addComponent<Canvas>().sortingOrder = kRewardCanvasOrder;
    auto& controller = root.addComponent<RewardController>();

    buildRewardList(engine, root, controller);
    buildUnlockCatPage(engine, root, controller);

    using Shortfall = RewardController::Shortfall;
    controller.cookieInsufficientPanel = &buildShortfallPanel(
        engine, root, kCookieInsufficientPanel, "喵餅乾不足", "喵餅乾不夠喔！\n多陪陪喵喵、撿撿掉落物吧。", "cookie",
        kCookieInsufficientCloseButton, nullptr, controller, Shortfall::Cookies, "去撿餅乾");
    Text* gemCost = nullptr;
    controller.gemInsufficientPanel =
        &buildShortfallPanel(engine, root, kGemInsufficientPanel, "水晶不足", "你的水晶不夠喔！", "gem",
                             kGemInsufficientCloseButton, &gemCost, controller, Shortfall::Gems, "去寶石商城");
    controller.gemInsufficientCostText = gemCost;
    Text* ticketCost = nullptr;
    controller.summonTicketInsufficientPanel = &buildShortfallPanel(
        engine, root, kSummonTicketInsufficientPanel, "召喚券不足", "你的召喚券不夠喔！", "summonTicket",
        kSummonTicketInsufficientCloseButton, &ticketCost, controller, Shortfall::SummonTickets, "去買召喚券");
    controller.summonTicketInsufficientCostText = ticketCost;
    return controller;
}

}  // namespace Vellum::Scenes
