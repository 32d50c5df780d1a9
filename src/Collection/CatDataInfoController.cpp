/*
 * Runs the cat level panel from opening to closing. ShowStatAnimation records the current cat's
 * level and experience, triggers the panel's flow graph and starts a routine. That routine starts
 * the bar's fill on CatDataInfo, waits until the fill ends, holds the panel for the rest of its
 * stay and then triggers the close. A further call stops the running routine and starts another,
 * so one routine at a time times the panel.
 */
#include "Collection/CatDataInfoController.hpp"

#include "Cats/CatDataManager.hpp"
#include "Collection/CatDataInfo.hpp"
#include "Platform/Engine.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"
#include "Platform/StateDump.hpp"
#include "Platform/UI/Text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
constexpr const char* kLevelPanelDump = "levelPanel";
CatModel* currentCat() { return CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr; }
}  // namespace

void CatDataInfoController::Awake() {
    Ref<CatDataInfoController> self(this);
    stateDump(engine()).add(kLevelPanelDump, [self] {
        if (!self) return std::string("null");
        const FlowGraph* graph = self->panelGraph();
        const CatDataInfo* content = self->panel();
        // Open means exactly the shown state; a missing graph or any other state reports closed.
        const bool open = graph && graph->CurrentStateName() == kShownState;
        return nlohmann::json{{"open", open},
                              {"level", content && content->levelText ? content->levelText->text : std::string()},
                              {"filling", content && content->startExpAnimation},
                              {"levelsReached", content ? content->levelsReached() : 0},
                              {"gained", content && content->expGained ? content->expGained->text : std::string()}}
            .dump();
    });
    dumpRegistered_ = true;
}

void CatDataInfoController::OnDestroy() {
    if (!dumpRegistered_) return;
    if (auto* dump = engine().facility<StateDump>()) dump->remove(kLevelPanelDump);
    dumpRegistered_ = false;
}

void CatDataInfoController::Start() {
    if (CatModel* cat = currentCat()) {
        catInitialLevel = cat->level;
        CatExperiences = cat->experimentPoints;
    }
    // The object is made active once here; after that, showing and hiding go through the graph's
    // triggers.
    if (catStatPanel) catStatPanel->SetActive(true);
}

CatDataInfo* CatDataInfoController::panel() const {
    return catStatPanel ? catStatPanel->getComponentInChildren<CatDataInfo>(true) : nullptr;
}

FlowGraph* CatDataInfoController::panelGraph() const {
    return catStatPanel ? catStatPanel->getComponent<FlowGraph>() : nullptr;
}

void CatDataInfoController::ShowStatAnimation(int experienceDelta) {
    CatModel* cat = currentCat();
    if (!cat) {
        Log::error("The cat level panel has no cat to show");
        return;
    }
    // Copied into fields now because the routine starts the fill from them, whatever the cat's own
    // values become later.
    catInitialLevel = cat->level;
    CatExperiences = cat->experimentPoints;
    ExperienceDelta = experienceDelta;
    // A missing graph is only logged: the routine below still runs and fills the bar.
    if (FlowGraph* graph = panelGraph()) {
        // A panel already up stays up (a trigger left set would reopen it after it closed).
        if (graph->CurrentStateName() != kShownState) graph->SetTrigger(kShowUpTrigger);
    } else {
        Log::error("The cat level panel has no flow graph");
    }
    // A new box while the panel is up starts the stay afresh.
    if (running_.valid() && !running_.isDone()) StopRoutine(running_);
    running_ = StartRoutine(_panelAnimation());
}

Routine CatDataInfoController::_panelAnimation() {
    if (particleEffect) particleEffect->Play();
    if (CatDataInfo* content = panel()) {
        content->StartExpAnimation(ExperienceDelta, catInitialLevel, CatExperiences);
        catFinalLevel = content->CatLevel;
    } else {
        catFinalLevel = catInitialLevel;
    }
    levelDelta = catFinalLevel - catInitialLevel;
    // The stay, but never closing on a bar still filling: the player sees the final level.
    const double opened = engine().time().realtimeSinceStartup();
    // The content can be destroyed during the wait. The predicate counts a vanished panel as
    // filled, so the routine cannot wait on it forever.
    Ref<CatDataInfo> content(panel());
    auto filled = [content] { return !content || !content->startExpAnimation; };
    co_await WaitUntil(filled);
    if (content && content->levelText) {
        Log::info("Cat level panel: the bar reached " + content->levelText->text);
    }
    const double filledAt = engine().time().realtimeSinceStartup();
    // The later of two times wins. With a stay of 5 and a hold of 1.5, a bar filled after 2
    // seconds closes at 5, a wait of 3; one filled after 4.5 closes at 6, a wait of 1.5. Real time
    // is used, in keeping with the fill, which advances by unscaled time.
    const double closeAt = std::max(opened + StatPanelStayTime, filledAt + FinalLevelHoldTime);
    // The difference is never below FinalLevelHoldTime, so the clamp to 0 matters only if that
    // field is set negative.
    const WaitForSecondsRealtime stay{static_cast<float>(std::max(0.0, closeAt - filledAt))};
    co_await stay;
    co_await _grantExpRewards();
}

// Closes the panel: sets the close trigger, stops the sparkles and waits for the graph to reach
// its closed state. It is awaited by _panelAnimation, so running_ also covers the closing. Without
// a graph the sparkles still stop, but there is nothing to wait for.
Routine CatDataInfoController::_grantExpRewards() {
    FlowGraph* graph = panelGraph();
    if (graph) graph->SetTrigger(kCloseTrigger);
    if (particleEffect) particleEffect->Stop();
    if (!graph) co_return;
    Ref<FlowGraph> closing(graph);
    // A graph destroyed while closing ends the wait as well.
    auto closed = [closing] { return !closing || closing->CurrentStateName() == kCloseState; };
    co_await WaitUntil(closed);
}
