#include "Scenes/HomeScene.hpp"

#include "Account/AuthManager.hpp"
#include "Account/PlayerDataManager.hpp"
#include "Account/PlayerDataUIController.hpp"
#include "Account/PlayerInformationView.hpp"
#include "Cats/CatDisplay.hpp"
#include "Cats/CatDisplayInput.hpp"
#include "Cats/CatStage.hpp"
#include "GameFlowSystem/BottomNavigator.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioSource.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Input/Camera.hpp"
#include "Platform/Log.hpp"
#include "Platform/Render/TextureCache.hpp"
#include "Platform/Sprites/SpriteRenderer.hpp"
#include "Platform/UI/Button.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/CatCarePanels.hpp"
#include "Scenes/FirstSession.hpp"
#include "Scenes/HomeLoot.hpp"
#include "Scenes/QuestScreens.hpp"
#include "Scenes/RewardPanel.hpp"
#include "Scenes/ProfileWindow.hpp"
#include "Scenes/ScreenButtons.hpp"
#include "Scenes/Widgets.hpp"
#include "Summon/RewardController.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;
using namespace Widgets;

namespace {

constexpr const char* kRoomPicture = "Assets/Resources_moved/Home/room.png";
constexpr const char* kShadowPicture = "Assets/Resources_moved/Home/cat_shadow.png";
constexpr const char* kCurrencyIcons = "Assets/Resources_moved/寶石商城/點擊購買-資源不足/";
constexpr const char* kHomeMusic = "Assets/Resources/Music/HomeBGM.wav";
constexpr float kCameraSize = 5;  // half the view's height in world units

// A world picture at `position`, `height` world units tall.
SpriteRenderer* worldPicture(Engine& engine, const std::string& name, SceneObject* parent, const char* path,
                             Vec3 position, float height, int sortingOrder) {
    auto* cache = textureCache();
    auto loaded = cache ? cache->loadSprite(path) : SpriteLoadResult{};
    SceneObject& object = engine.createObject(name, parent);
    object.transform().setPosition(position);
    auto& renderer = object.addComponent<SpriteRenderer>();
    renderer.sortingOrder = sortingOrder;
    if (!loaded.success) {
        Log::error("Home: cannot load " + std::string(path) + ": " + loaded.error);
        return &renderer;
    }
    renderer.sprite = loaded.sprite;
    const float scale = height / loaded.sprite->worldSize().y;
    object.transform().setLocalScale({scale, scale, 1});
    return &renderer;
}

// The room, the cat and what it stands on.
void buildWorld(Engine& engine) {
    SceneObject& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<Camera>();
    camera.orthographicSize = kCameraSize;
    camera.backgroundColor = {1.0f, 0.93f, 0.87f, 1};

    // The room fills the view's height (a wider screen shows the cream beyond it).
    worldPicture(engine, "Room", nullptr, kRoomPicture, {0, 0, 0}, 2 * kCameraSize, -100);

    // The cat display is kept across scenes with its renderer and input; a copy that
    // comes with a later visit goes away by itself.
    SceneObject& displayObject = engine.createObject("CatDisplay");
    displayObject.setTag(CatDisplay::kTag);
    auto& display = displayObject.addComponent<CatDisplay>();
    SceneObject& placeholder = engine.createObject(CatDisplay::kRendererName, &displayObject);
    placeholder.setTag(CatDisplay::kRendererTag);
    placeholder.setLayer(CatDisplay::kRendererLayer);
    placeholder.transform().setPosition(CatDisplay::kRendererPosition);
    display.catRenderer = &placeholder;

    SceneObject* shadowHolder = &displayObject;
    if (auto* shadow = worldPicture(engine, "Cat Shadow", shadowHolder, kShadowPicture, {0, 0, 0},
                                    0.6f / CatDisplay::kRendererScale.y, -1)) {
        shadow->sceneObject().SetActive(false);  // a template: each renderer gets a copy
        display.catShadow = &shadow->sceneObject();
    }
    SceneObject& inputObject = engine.createObject("CatInputManager", &displayObject);
    inputObject.addComponent<CatDisplayInput>();
    display.catInputManager = &inputObject;

    engine.createObject("Home Cat Stage").addComponent<CatStage>();
    buildLootField(engine);

    SceneObject& music = engine.createObject("HomeMusic");
    auto& source = music.addComponent<AudioSource>();
    source.clip = AudioClip::Load(kHomeMusic);
    source.loop = true;
    source.outputAudioMixerGroup = "music";
    source.playOnAwake = true;
}

// A counter: its icon, the amount (one line, shrinking to the pill) and, for gems, the
// store's shortcut.
SceneObject& counter(SceneObject& counters, const char* name, const char* icon, Text*& text) {
    SceneObject& pill = element(counters, std::string(name) + "Pill", {186, 58});
    pill.addComponent<Image>().spritePath = theme(counters).art(theme(counters).counterArt);
    stack(pill, Axis::Horizontal, 4, {2, 8, 4, 4}, TextAnchor::MiddleLeft).stretchAcross = false;
    picture(pill, std::string(icon) == "cookie" ? "Cookie Count Indicator" : "Gem Icon",
            std::string(kCurrencyIcons) + icon + ".png", {52, 52});
    text = &lineLabel(pill, name, std::string("0"), TextStyle::Heading);
    text->alignment = TextAnchor::MiddleRight;
    text->minFontSize = 16;
    flexible(preferLineHeight(text->sceneObject()).sceneObject(), 1, 0);
    return pill;
}

// The currency bar along the top: the profile picture (opens the profile), the
// player's name over the cookies and gems.
Button& buildCurrencyBar(Engine& engine, SceneObject& homeView) {
    (void)engine;
    SceneObject& bar = pinned(homeView, "CurrencyBar", Anchor::Top, {0, 0}, {540, 128});
    stack(bar, Axis::Horizontal, 10, {12, 12, 8, 8}, TextAnchor::MiddleLeft).stretchAcross = false;
    auto& controller = bar.addComponent<PlayerDataUIController>();

    Image& backing = picture(bar, "PortraitBacking", theme(bar).art("portrait_backing.png"), {100, 100});
    Button& profile = iconButton(backing.sceneObject(), "ProfileButton", "portrait_default.png", {92, 92});
    controller.playerDataUIPFPImage = profile.sceneObject().getComponent<Image>();  // until a cat's portrait loads
    picture(profile.sceneObject(), "PortraitFrame", theme(bar).art("portrait_frame.png"), {108, 108});

    SceneObject& right = column(bar, "CurrencyColumn", 6, {}, TextAnchor::MiddleLeft);
    flexible(right, 1, 0);
    Text& name = lineLabel(right, "PlayerDisplayName",
                           AuthManager::IsInitialized() ? AuthManager::Instance().DisplayName : std::string(),
                           TextStyle::Body);
    name.alignment = TextAnchor::MiddleLeft;
    name.minFontSize = 18;  // a long name shrinks, then is cut with "…"
    preferSize(name.sceneObject(), {0, 40});
    controller.playerDisplayName = &name;

    SceneObject& counters = row(right, "Counters", 8, {}, TextAnchor::MiddleLeft);
    preferSize(counters, {0, 58});
    Text* cookies = nullptr;
    Text* gems = nullptr;
    counter(counters, "CookieCounter", "cookie", cookies);
    SceneObject& gemPill = counter(counters, "GemCounter", "gem", gems);
    // The gem shop's shortcut is not open yet.
    Button& shop = iconButton(gemPill, "ShopButton", "button_plus.png", {44, 44});
    shop.interactable = false;
    picture(shop.sceneObject(), "Lock", theme(bar).art("lock.png"), {24, 24});
    controller.cookieCounter = cookies;
    controller.gemCounter = gems;
    return profile;
}

struct NavEntry {
    const char* button;
    const char* branch;
    const char* caption;
};

constexpr NavEntry kNavigation[] = {
    {"CollectionButton", "Collections", "Home.CollectionShort"}, {"AdventureButton", "Adventure", "Home.Adventure"},
    {"CatMarketButton", "CatMarket", "Home.MarketShort"},    {"GemStoreButton", "GemStore", "Home.GemsShort"},
    {"GachaButton", "Gacha", "Common.Summon"},            {"ArenaButton", "Arena", "Home.Arena"},
};

// The navigation along the bottom: one button per branch of the main flow; the arena
// is not open yet and shows a lock.
void buildBottomNavigation(Engine& engine, SceneObject& homeView, GameFlowSystem::BottomNavigator& navigator) {
    (void)engine;
    SceneObject& nav = pinned(homeView, "BottomNavigation", Anchor::Bottom, {0, 0}, {540, 140});
    nav.addComponent<Image>().spritePath = theme(nav).art("nav_bar.png");
    // Six buttons across, each with its caption under it.
    stack(nav, Axis::Horizontal, 12, {6, 6, 17, 45}, TextAnchor::MiddleCenter).stretchAcross = false;
    Ref<GameFlowSystem::BottomNavigator> target(&navigator);
    for (const NavEntry& entry : kNavigation) {
        Button& button = iconButton(nav, entry.button, std::string("nav_") + entry.branch + ".png", {78, 78});
        // One line that shrinks to its slot: the English captions are wider than the Chinese.
        SceneObject& slot = pinned(button.sceneObject(), "CaptionSlot", Anchor::Bottom, {0, -30}, {86, 28});
        Text& caption = lineLabel(slot, "Caption", Key(entry.caption), TextStyle::Caption);
        caption.sceneObject().getComponent<RectTransform>()->stretch();
        caption.raycastTarget = true;  // part of the button: a tap on the caption presses it
        const std::string branch = entry.branch;
        if (branch == "Arena") {
            button.interactable = false;
            auto& lock = pinned(button.sceneObject(), "Lock", Anchor::BottomRight, {0, 0}, {40, 40}).addComponent<Image>();
            lock.spritePath = theme(nav).art("lock.png");
            lock.raycastTarget = false;
        } else {
            button.onClick.AddListener([target, branch] {
                if (target) target->SceneBranchTo(branch);
            });
        }
    }
}

// The column on the right where the home screen's other buttons go (gifts,
// friendship, quests, settings, mailbox), each added with addHomeSideButton.
SceneObject& buildSideButtons(Engine& engine, SceneObject& homeView) {
    (void)engine;
    SceneObject& side = pinned(homeView, kHomeSideButtons, Anchor::TopRight, {-6, -155}, {100, 530});
    stack(side, Axis::Vertical, 28, {0, 0, 14, 0}, TextAnchor::UpperCenter).stretchAcross = false;
    return side;
}

}  // namespace

void buildHomeScene(Engine& engine) {
    // The balances need a signed-in player, so their manager arrives with the home scene.
    engine.createObject("PlayerManagers").addComponent<PlayerDataManager>();

    buildWorld(engine);

    SceneObject& playScene = engine.createObject("PlayScene");
    auto& canvas = playScene.addComponent<Canvas>();
    canvas.referenceResolution = {540, 960};
    auto& navigator = playScene.addComponent<GameFlowSystem::BottomNavigator>();
    SceneObject& homeView = filling(playScene, "HomeView");

    Button& profileButton = buildCurrencyBar(engine, homeView);
    SceneObject& sideButtons = buildSideButtons(engine, homeView);
    buildBottomNavigation(engine, homeView, navigator);

    // The home screen's reward panel ("RewardControl"): daily quest claims, gift shortfalls
    // and friendship rewards show on it.
    RewardController& rewards = buildRewardPanel(engine);
    addCatCareToHome(engine, homeView, &rewards.sceneObject());
    buildQuestScreens(engine, sideButtons, rewards);

    buildProfileWindow(engine, playScene);
    Ref<PlayerDataViewController> profile(playScene.getComponent<PlayerDataViewController>());
    profileButton.onClick.AddListener([profile] {
        if (profile) profile->SetProfileWindowActive(true);
    });
    // The story gates, the back story and the tutorial go over everything else.
    buildFirstSession(engine);
}

}  // namespace Vellum::Scenes
