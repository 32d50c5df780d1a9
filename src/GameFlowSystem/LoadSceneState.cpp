/*
 * Loads the state's main scene, with or without an overlay, and then its additive scenes. OnEnter
 * picks the path and starts it as a routine on Global. Both paths repeat the main load after a
 * failure, once the player has tapped to retry, so the additive scenes start only after the main
 * scene has loaded. With an overlay, the sub-states' steps run around that load and the progress
 * bar follows it.
 */
#include "GameFlowSystem/LoadSceneState.hpp"

#include "Framework/Global.hpp"
#include "Framework/ServiceRetry.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/BehaviourFields.hpp"
#include "Platform/Log.hpp"
#include "Platform/Math.hpp"

#include <string>

namespace Vellum::GameFlowSystem {

using Platform::NextFrame;
using Platform::Routine;

void LoadSceneState::Configure(const Platform::BehaviourFields& fields) {
    loadingUI = fields.getString("loadingUI");
    sceneName = fields.getString("sceneName");
    delayLoadingOver = static_cast<float>(fields.getNumber("delayLoadingOver", 0.5));
    additiveSceneNames = fields.getStringList("additiveSceneNames");
    // Sub-states are plain steps; the game ships none, so only the base class is known here.
    for (const auto& entry : fields.getObjectList("subStates")) {
        if (entry.getString("class") == "SubState") {
            subStates.push_back(std::make_unique<SubState>());
        } else {
            // An unknown entry is skipped, and the remaining ones are still read.
            Platform::Log::error("LoadSceneState: unknown sub-state \"" + entry.getString("class") + "\"");
        }
    }
}

// Returns before the load has finished. The routine keeps reading this state's fields, so the
// state must outlive it.
void LoadSceneState::OnEnter(Platform::FlowGraph& graph) {
    if (LoadingManager().IsUIValid(loadingUI)) {
        Global().StartRoutine(LoadWithLoadingUI(loadingUI));
    } else {
        Global().StartRoutine(Load());
    }
}

Routine LoadSceneState::Load() {
    for (;;) {
        auto operation = Platform::Engine::current().scenes().loadSceneAsync(sceneName);
        // Awaiting the load itself would throw on a failure; this routine answers it instead.
        while (!operation->isDone()) co_await NextFrame{};
        if (!operation->failed()) break;
        co_await reportLoadFailure();
    }
    co_await LoadAdditiveScenes();
}

// The player is told and can try again; nothing is left waiting on an overlay.
Routine LoadSceneState::reportLoadFailure() {
    Platform::Log::error("The scene \"" + sceneName + "\" could not be loaded");
    const std::string what = "Opening the scene \"" + sceneName + "\"";
    co_await WaitForRetryTap(what);
}

// The overlay name is a copy held by the routine, since it is needed again when the overlay
// reopens after a failure.
Routine LoadSceneState::LoadWithLoadingUI(std::string overlayName) {
    auto& engine = Platform::Engine::current();
    auto& loading = LoadingManager();
    co_await loading.OpenUI(overlayName);
    for (auto& sub : subStates) co_await sub->OnPreProcess();

    for (;;) {
        auto operation = engine.scenes().loadSceneAsync(sceneName);
        // The new scene is held back while the bar fills to 0.9, so it does not take over early.
        operation->setAllowSceneActivation(false);
        // The id is known only after the listener is registered, yet the listener needs it to
        // remove itself. Sharing the integer lets the lambda see the value assigned afterwards; a
        // plain copy would stay 0.
        auto listenerId = std::make_shared<int>(0);
        *listenerId = engine.scenes().addSceneLoadedListener(
            [operation, listenerId](const Platform::SceneInfo&, Platform::LoadSceneMode) {
                operation->setAllowSceneActivation(true);
                Platform::Engine::current().scenes().removeSceneLoadedListener(*listenerId);
            });
        bool failed = false;
        while (loading.Progress() < 0.9f) {
            if (operation->failed()) {
                // The listener removes itself only when a scene loads, so after a failure it is
                // removed here; otherwise it would also answer the next attempt's load.
                engine.scenes().removeSceneLoadedListener(*listenerId);
                failed = true;
                break;
            }
            loading.SetProgress(operation->progress());
            co_await NextFrame{};
        }
        if (!failed) {
            operation->setAllowSceneActivation(true);
            while (!operation->isDone()) co_await NextFrame{};
            // A load can still fail after passing 0.9, so the outcome is read again once the
            // operation is done.
            failed = operation->failed();
        }
        if (!failed) break;
        // The overlay closes before the retry prompt and reopens before the next attempt. The
        // sub-states' OnPreProcess steps are outside the loop and do not run again.
        co_await loading.CloseUI();
        co_await reportLoadFailure();
        co_await loading.OpenUI(overlayName);
    }
    for (auto& sub : subStates) co_await sub->OnPostProcess();
    co_await LoadAdditiveScenes();

    while (loading.Progress() < 1.0f) {
        // The bar moves by at most 1.0 per second of game time, so going from 0.9 to full takes
        // about 0.1 seconds.
        loading.SetProgress(Platform::moveTowards(loading.Progress(), 1.0f, engine.time().deltaTime()));
        co_await NextFrame{};
    }
    co_await Platform::WaitForSeconds{delayLoadingOver};
    co_await loading.CloseUI();
}

namespace {
// Takes the name by value so that each routine owns its text while it is suspended.
Routine loadAdditive(std::string name) {
    auto operation = Platform::Engine::current().scenes().loadSceneAsync(name, Platform::LoadSceneMode::Additive);
    co_await operation;
}
}  // namespace

Routine LoadSceneState::LoadAdditiveScenes() {
    // One routine per scene is collected first, then the whole list is moved into ParallelTasks,
    // which owns the routines from there on.
    std::vector<Routine> loads;
    for (const auto& name : additiveSceneNames) loads.push_back(loadAdditive(name));
    co_await ::Vellum::Global::ParallelTasks(std::move(loads));
}

}  // namespace Vellum::GameFlowSystem
