#include "Scenes/StartupScene.hpp"

#include "Account/AccountDump.hpp"
#include "Framework/Global.hpp"
#include "GameFlowSystem/UILoading.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/FlowGraph/StateBehaviour.hpp"
#include "Platform/Log.hpp"
#include "Scenes/GameScenes.hpp"
#include "Scenes/SignInScreen.hpp"

namespace Vellum::Scenes {

using namespace Platform;
using GameFlowSystem::TitleLoadingUI;
using GameFlowSystem::UILoading;
using GameFlowSystem::UILoadingExample;

namespace {

// The parts every overlay has: a bar, a percentage and a caption.
template <class Overlay>
Overlay& buildOverlay(Engine& engine, SceneObject& parent, const char* name) {
    auto& root = engine.createObject(name, &parent);
    auto& overlay = root.addComponent<Overlay>();
    auto& bar = engine.createObject("ProgressBar", &root).addComponent<Image>();
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.fillAmount = 0;
    overlay.imgProgress = &bar;
    overlay.txtProgress = &engine.createObject("ProgressText", &root).addComponent<Text>();
    overlay.loadingText = &engine.createObject("LoadingText", &root).addComponent<Text>();
    root.SetActive(false);
    return overlay;
}

}  // namespace

void buildStartupScene(Engine& engine) {
    auto& root = engine.createObject(kGlobalObject);
    auto& global = root.addComponent<Global>();
    auto& graph = root.addComponent<FlowGraph>();
    if (auto* registry = engine.facility<StateBehaviourRegistry>()) {
        graph.LoadFromAsset(kMainFlowGraph, *registry);
    } else {
        Log::error("Startup: no state behaviour registry; the main flow graph cannot run");
    }
    global.gameFlow.graph = &graph;

    auto& fading = buildOverlay<UILoadingExample>(engine, root, kDefaultLoadingUI);
    fading.canvasGroup = &fading.sceneObject().addComponent<CanvasGroup>();
    auto& title = buildOverlay<TitleLoadingUI>(engine, root, kTitleLoadingUI);
    global.loadingManager.ui = {Ref<UILoading>(&fading), Ref<UILoading>(&title)};

    // The sign-in manager waits for the flow's sign-in step, then signs the player in
    // and fires "Finish" once the account is settled.
    buildSignInScreen(engine);
    registerAccountDump(engine);
}

}  // namespace Vellum::Scenes
