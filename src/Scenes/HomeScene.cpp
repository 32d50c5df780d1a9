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
#include "Scenes/UiParts.hpp"
#include "Summon/RewardController.hpp"

#include <string>

namespace Vellum::Scenes {

using namespace Platform;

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

SceneObject& counter(Engine& engine, SceneObject& bar, const char* name, const char* icon, float x, Text*& text) {
    SceneObject& pill = Ui::element(engine, std::string(name) + "Pill", bar, {0, 1}, {x, -84}, {186, 58});
    pill.addComponent<Image>().spritePath = Ui::uiArt("counter_pill.png");
    Ui::label(engine, name, pill, {0.5f, 0.5f}, {12, 2}, {116, 44}, "0", 28);
    text = pill.findChild(name)->getComponent<Text>();
    Ui::picture(engine, std::string(icon) == "cookie" ? "Cookie Count Indicator" : "Gem Icon", pill, {0, 0.5f}, {10, 2},
                {64, 64}, std::string(kCurrencyIcons) + icon + ".png");
    return pill;
}

// The currency bar along the top: the profile picture (opens the profile), the
// player's name, cookies and gems.
Button& buildCurrencyBar(Engine& engine, SceneObject& homeView) {
    SceneObject& bar = Ui::element(engine, "CurrencyBar", homeView, {0.5f, 1}, {0, -64}, {540, 128});
    auto& controller = bar.addComponent<PlayerDataUIController>();

    Ui::picture(engine, "PortraitBacking", bar, {0, 1}, {62, -64}, {100, 100}, Ui::uiArt("portrait_backing.png"));
    Button& profile = Ui::pictureButton(engine, "ProfileButton", bar, {0, 1}, {62, -64}, {92, 92}, "");
    auto* portrait = profile.sceneObject().getComponent<Image>();
    portrait->preserveAspect = true;
    portrait->spritePath = Ui::uiArt("portrait_default.png");  // until a cat's portrait loads
    controller.playerDataUIPFPImage = portrait;
    Ui::picture(engine, "PortraitFrame", profile.sceneObject(), {0.5f, 0.5f}, {0, 0}, {108, 108},
                Ui::uiArt("portrait_frame.png"))
        .raycastTarget = false;

    Text& name = Ui::label(engine, "PlayerDisplayName", bar, {0, 1}, {230, -30}, {220, 40},
                           AuthManager::IsInitialized() ? AuthManager::Instance().DisplayName : std::string(), 26);
    name.alignment = TextAnchor::MiddleLeft;
    name.fit = TextFit::CutEnd;
    name.wrap = false;
    name.fit = TextFit::Shrink;  // a long name shrinks, then is cut with "…"
    name.minFontSize = 18;

    Text* cookies = nullptr;
    Text* gems = nullptr;
    counter(engine, bar, "CookieCounter", "cookie", 218, cookies);
    SceneObject& gemPill = counter(engine, bar, "GemCounter", "gem", 414, gems);
    // The gem shop's shortcut is not open yet.
    Button& shop = Ui::pictureButton(engine, "ShopButton", gemPill, {1, 0.5f}, {-6, 2}, {44, 44},
                                     Ui::uiArt("button_plus.png"));
    shop.interactable = false;
    Ui::picture(engine, "Lock", shop.sceneObject(), {1, 0}, {-4, 6}, {24, 24}, Ui::uiArt("lock.png")).raycastTarget =
        false;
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
    {"CollectionButton", "Collections", "圖鑑"}, {"AdventureButton", "Adventure", "探險"},
    {"CatMarketButton", "CatMarket", "市集"},    {"GemStoreButton", "GemStore", "寶石"},
    {"GachaButton", "Gacha", "召喚"},            {"ArenaButton", "Arena", "競技場"},
};

// The navigation along the bottom: one button per branch of the main flow; the arena
// is not open yet and shows a lock.
void buildBottomNavigation(Engine& engine, SceneObject& homeView, GameFlowSystem::BottomNavigator& navigator) {
    SceneObject& nav = Ui::element(engine, "BottomNavigation", homeView, {0.5f, 0}, {0, 70}, {540, 140});
    nav.addComponent<Image>().spritePath = Ui::uiArt("nav_bar.png");
    Ref<GameFlowSystem::BottomNavigator> target(&navigator);
    const float step = 540.0f / static_cast<float>(std::size(kNavigation));
    float x = -270 + step / 2;
    for (const NavEntry& entry : kNavigation) {
        Button& button = Ui::pictureButton(engine, entry.button, nav, {0.5f, 0.5f}, {x, 14}, {78, 78},
                                           Ui::uiArt((std::string("nav_") + entry.branch + ".png").c_str()));
        // One line that shrinks to its slot: the English captions are wider than the Chinese.
        Text& caption = Ui::label(engine, "Caption", button.sceneObject(), {0.5f, 0}, {0, -16}, {86, 28}, entry.caption, 20);
        caption.wrap = false;
        caption.fit = TextFit::Shrink;
        const std::string branch = entry.branch;
        if (branch == "Arena") {
            button.interactable = false;
            Ui::picture(engine, "Lock", button.sceneObject(), {1, 0}, {-10, 12}, {40, 40}, Ui::uiArt("lock.png"))
                .raycastTarget = false;
        } else {
            button.onClick.AddListener([target, branch] {
                if (target) target->SceneBranchTo(branch);
            });
        }
        x += step;
    }
}

// The column on the right where the home screen's other buttons go (gifts,
// friendship, quests, settings, mailbox), each added with addHomeSideButton.
SceneObject& buildSideButtons(Engine& engine, SceneObject& homeView) {
    return Ui::element(engine, kHomeSideButtons, homeView, {1, 1}, {-56, -420}, {100, 530});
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
    SceneObject& homeView = Ui::filling(engine, "HomeView", playScene);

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
