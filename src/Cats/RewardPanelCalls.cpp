#include "Cats/RewardPanelCalls.hpp"

#include "Platform/Log.hpp"
#include "Platform/SceneObject.hpp"

#include <string>

namespace Vellum::RewardPanelCalls {

using Platform::Log;

// TODO(reward panel): call RewardController once it lands.
void ShowRewards(Platform::SceneObject* rewardControl, const std::vector<RewardModel>& rewards) {
    std::string names;
    for (const auto& reward : rewards) names += " " + reward.name + "x" + std::to_string(reward.count);
    Log::info("Rewards shown:" + names);
    if (!rewardControl) Log::error("No reward panel to show the rewards on");
}

void ShowInsufficientCookiePanel(Platform::SceneObject* rewardControl) {
    Log::info("Not enough cookies");
    if (!rewardControl) Log::error("No reward panel to show the cookie shortfall on");
}

void ShowInsufficientGemPanel(Platform::SceneObject* rewardControl, int cost) {
    Log::info("Not enough gems (" + std::to_string(cost) + ")");
    if (!rewardControl) Log::error("No reward panel to show the gem shortfall on");
}

}  // namespace Vellum::RewardPanelCalls
