/*
 * Passes reward and shortage requests on to the RewardController of a given object. Each call
 * looks the panel up afresh through panelOn, which logs an error and returns null when the object
 * or its component is missing, and the request is then dropped.
 */
#include "Cats/RewardPanelCalls.hpp"

#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"
#include "Summon/RewardController.hpp"

namespace Vellum::RewardPanelCalls {

using Platform::Log;

namespace {
// `what` completes the error line, so the log tells which request was dropped: "the rewards" gives
// "No reward panel to show the rewards on".
RewardController* panelOn(Platform::SceneObject* rewardControl, const char* what) {
    RewardController* panel = rewardControl ? rewardControl->getComponent<RewardController>() : nullptr;
    if (!panel) Log::error(std::string("No reward panel to show ") + what + " on");
    return panel;
}
}  // namespace

void ShowRewards(Platform::SceneObject* rewardControl, const std::vector<RewardModel>& rewards) {
    if (auto* panel = panelOn(rewardControl, "the rewards")) panel->ShowRewards(rewards, nullptr);
}

void ShowInsufficientCookiePanel(Platform::SceneObject* rewardControl) {
    if (auto* panel = panelOn(rewardControl, "the cookie shortfall")) panel->ShowInsufficientCookiePanel();
}

void ShowInsufficientGemPanel(Platform::SceneObject* rewardControl, int cost) {
    if (auto* panel = panelOn(rewardControl, "the gem shortfall")) panel->ShowInsufficientGemPanel(cost);
}

}  // namespace Vellum::RewardPanelCalls
