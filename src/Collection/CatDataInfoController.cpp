/*
 * Runs one showing of the cat level panel. ShowStatAnimation copies the current cat's level and
 * experience, with the gift's amount, into fields, triggers the panel's flow graph and starts a
 * routine that hands those numbers to CatDataInfo, waits out the stay and then closes the panel.
 * The copy must be taken before the gift is added to the cat, since the fill starts from it and
 * would otherwise count the gift twice.
 */
#include "Collection/CatDataInfoController.hpp"

#include "Cats/CatDataManager.hpp"
#include "Collection/CatDataInfo.hpp"
#include "Platform/FlowGraph/FlowGraph.hpp"
#include "Platform/Log.hpp"
#include "Platform/Sprites/ParticleSystem.hpp"

using namespace Vellum;
using namespace Vellum::Platform;

namespace {
CatModel* currentCat() { return CatDataManager::IsInitialized() ? CatDataManager::Instance().CurrentCat : nullptr; }
}  // namespace

void CatDataInfoController::Start() {
    if (CatModel* cat = currentCat()) {
        catInitialLevel = cat->level;
        CatExperiences = cat->experimentPoints;
    }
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
    catInitialLevel = cat->level;
    CatExperiences = cat->experimentPoints;
    ExperienceDelta = experienceDelta;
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
    // The stay is counted from the start of the fill, not from its end, so a long fill uses up
    // part of these seconds.
    const WaitForSecondsRealtime stay{StatPanelStayTime};
    co_await stay;
    co_await _grantExpRewards();
}

Routine CatDataInfoController::_grantExpRewards() {
    FlowGraph* graph = panelGraph();
    if (graph) graph->SetTrigger(kCloseTrigger);
    if (particleEffect) particleEffect->Stop();
    if (!graph) co_return;
    // The reference turns empty if the graph is destroyed during the wait, which ends the wait
    // instead of asking a dead object for its state.
    Ref<FlowGraph> closing(graph);
    auto closed = [closing] { return !closing || closing->CurrentStateName() == kCloseState; };
    co_await WaitUntil(closed);
}
