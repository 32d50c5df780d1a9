#include "Scenes/StartupScene.hpp"

#include "Account/AccountDump.hpp"
#include "Account/MailboxManager.hpp"
#include "Account/SettingsManager.hpp"
#include "Account/TimeCheck.hpp"
#include "Cats/CatCareDump.hpp"
#include "Framework/Localization.hpp"
#include "Framework/LocalizedText.hpp"
#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Platform/UI/Canvas.hpp"
#include "Scenes/ToastPanel.hpp"
#include "Platform/UI/Image.hpp"
#include "Platform/UI/Text.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"
#include "Scenes/Widgets.hpp"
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

// The parts every overlay has: a bar, a percentage and a caption, over a backdrop
// with the title logo, drawn above every screen.
template <class Overlay>
Overlay& buildOverlay(Engine& engine, SceneObject& parent, const char* name) {
    auto& root = engine.createObject(name, &parent);
    root.addComponent<Canvas>().sortingOrder = 500;
    auto& overlay = root.addComponent<Overlay>();
    const Widgets::Theme& theme = Widgets::theme(root);

    Widgets::panelBacking(Widgets::filling(root, "Backdrop"), theme.cream);
    SceneObject& layout = Widgets::column(root, "OverlayLayout", 16, {0, 0, 120, 165});
    Widgets::picture(layout, "Logo", theme.art("title_logo.png"), {420, 260});
    Widgets::spacer(layout);
    auto& caption = Widgets::lineLabel(layout, "LoadingText", std::string(), Widgets::TextStyle::Heading);
    caption.fontSize = 26;
    overlay.loadingText = &caption;
    // The bar fills its frame from the left.
    SceneObject& frame = Widgets::element(layout, "ProgressFrame", {380, 28});
    Widgets::panelBacking(frame, {0.85f, 0.78f, 0.7f, 1});
    auto& bar = Widgets::panelBacking(Widgets::filling(frame, "ProgressBar", Platform::Padding::all(4)),
                                      {0.96f, 0.62f, 0.45f, 1});
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    overlay.imgProgress = &bar;
    overlay.txtProgress = &Widgets::lineLabel(layout, "ProgressText", std::string(), Widgets::TextStyle::Body);
    root.SetActive(false);
    return overlay;
}

// Said on screen when the game cannot go on: better than a blank screen for ever.
void buildDamagedDataPanel(Engine& engine) {
    auto& root = engine.createObject(kDamagedDataPanel);
    root.addComponent<Canvas>().sortingOrder = 2000;
    const Widgets::Theme& theme = Widgets::theme(root);
    SceneObject& backdrop = Widgets::filling(root, "Backdrop");
    Widgets::panelBacking(backdrop, theme.cream);
    Widgets::stack(backdrop, Platform::Axis::Vertical, 0, Platform::Padding::all(40), TextAnchor::MiddleCenter);
    auto& text = Widgets::label(backdrop, "Message", Key("Startup.DamagedData"), Widgets::TextStyle::Heading,
                                theme.buttonInk);
    text.fontSize = 30;
}

}  // namespace

// The answer comes from the panel's presence, not from a stored flag, so it is also false before
// buildStartupScene has run.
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
