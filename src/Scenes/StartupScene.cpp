#include "Scenes/StartupScene.hpp"

#include "Account/AccountDump.hpp"
#include "Account/MailboxManager.hpp"
#include "Account/SettingsManager.hpp"
#include "Account/TimeCheck.hpp"
#include "Cats/CatCareDump.hpp"
#include "Framework/Localization.hpp"
#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Scenes/ToastPanel.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/RectTransform.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"
#include "Cats/CatDataManager.hpp"
#include "Cats/FriendshipManager.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Quests/DailyQuestManager.hpp"
#include "Quests/QuestManager.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using GameFlowSystem::TitleLoadingUI;
using GameFlowSystem::UILoading;
using GameFlowSystem::UILoadingExample;

namespace {

SceneObject& element(Engine& engine, const char* name, SceneObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject& object = engine.createObject(name, &parent);
    auto& rect = object.addComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

// The parts every overlay has: a bar, a percentage and a caption, over a backdrop
// with the title logo, drawn above every screen.
template <class Overlay>
Overlay& buildOverlay(Engine& engine, SceneObject& parent, const char* name) {
    auto& root = engine.createObject(name, &parent);
    root.addComponent<Canvas>().sortingOrder = 500;
    auto& overlay = root.addComponent<Overlay>();

    auto& backdrop = engine.createObject("Backdrop", &root);
    backdrop.addComponent<RectTransform>().stretch();
    backdrop.addComponent<Image>().color = {0.99f, 0.95f, 0.88f, 1};
    auto& logo = element(engine, "Logo", root, {0.5f, 0.5f}, {0, 230}, {420, 260}).addComponent<Image>();
    logo.spritePath = "Assets/Resources_moved/UI/title_logo.png";
    logo.preserveAspect = true;

    element(engine, "ProgressFrame", root, {0.5f, 0.5f}, {0, -250}, {380, 28}).addComponent<Image>().color = {
        0.85f, 0.78f, 0.7f, 1};
    auto& bar = element(engine, "ProgressBar", root, {0.5f, 0.5f}, {0, -250}, {372, 20}).addComponent<Image>();
    bar.color = {0.96f, 0.62f, 0.45f, 1};
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    overlay.imgProgress = &bar;

    auto& percent = element(engine, "ProgressText", root, {0.5f, 0.5f}, {0, -295}, {200, 40}).addComponent<Text>();
    percent.fontSize = 24;
    overlay.txtProgress = &percent;
    auto& caption = element(engine, "LoadingText", root, {0.5f, 0.5f}, {0, -200}, {440, 44}).addComponent<Text>();
    caption.fontSize = 26;
    overlay.loadingText = &caption;
    root.SetActive(false);
    return overlay;
}

}  // namespace

namespace {

// Said on screen when the game cannot go on: better than a blank screen for ever.
void buildDamagedDataPanel(Engine& engine) {
    auto& root = engine.createObject(kDamagedDataPanel);
    root.addComponent<Canvas>().sortingOrder = 2000;
    auto& shade = engine.createObject("Backdrop", &root);
    shade.addComponent<RectTransform>().stretch();
    shade.addComponent<Image>().color = {0.99f, 0.95f, 0.88f, 1};
    auto& text = element(engine, "Message", root, {0.5f, 0.5f}, {0, 0}, {460, 240}).addComponent<Text>();
    text.text = "遊戲資料已損毀，無法開始遊戲。\n請重新安裝遊戲。";
    text.fontSize = 30;
    text.color = {0.24f, 0.15f, 0.1f, 1};
}

}  // namespace

bool startupDataDamaged(const Engine& engine) { return engine.find(kDamagedDataPanel) != nullptr; }

void buildStartupScene(Engine& engine) {
    auto& root = engine.createObject(kGlobalObject);
    auto& global = root.addComponent<Global>();
    auto& graph = root.addComponent<FlowGraph>();
    bool graphLoaded = false;
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        graphLoaded = graph.LoadFromAsset(kMainFlowGraph, *registry);
    } else {
        Log::error("Startup: no state behaviour registry; the main flow graph cannot run");
    }
    if (!graphLoaded) {
        Log::error(std::string("The game's data is damaged: the main flow graph ") + kMainFlowGraph +
                   " could not be read; the game cannot start");
        buildDamagedDataPanel(engine);
    }
    global.gameFlow.graph = &graph;

    auto& fading = buildOverlay<UILoadingExample>(engine, root, kDefaultLoadingUI);
    fading.canvasGroup = &fading.sceneObject().addComponent<CanvasGroup>();
    auto& title = buildOverlay<TitleLoadingUI>(engine, root, kTitleLoadingUI);
    global.loadingManager.ui = {Ref<UILoading>(&fading), Ref<UILoading>(&title)};
    buildToast(root);

    // The sign-in manager waits for the flow's sign-in step, then signs the player in
    // and fires "Finish" once the account is settled.
    // The managers the sign-in's status check loads the player's cats, gifts and friendship into.
    auto& managers = engine.createObject("GameManagers");
    managers.addComponent<CatDataManager>();
    managers.addComponent<GiftDataManager>();
    managers.addComponent<FriendshipManager>();
    // The game day's managers: the day check waits for a signed-in player by itself.
    managers.addComponent<SettingsManager>();
    managers.addComponent<TimeCheck>();
    managers.addComponent<DailyQuestManager>();
    managers.addComponent<QuestManager>();
    managers.addComponent<MailboxManager>();

    // Texts that follow the player's language find their wording here.
    engine.createObject("LocalizeManager").addComponent<LocalizeManager>();
    LoadLocalizationTable();

    buildSignInScreen(engine);
    registerAccountDump(engine);
    registerCatCareDump(engine);
}

}  // namespace Vellum::Scenes
