#pragma once

#include "Quests/RewardModel.hpp"

#include <vector>

namespace Vellum::Platform {
class SceneObject;
}

namespace Vellum {

// Calls on the reward panel carried by a scene's reward-control object. A missing
// object or panel is an error line, never a crash.
namespace RewardPanelCalls {
void ShowRewards(Platform::SceneObject* rewardControl, const std::vector<RewardModel>& rewards);
void ShowInsufficientCookiePanel(Platform::SceneObject* rewardControl);
void ShowInsufficientGemPanel(Platform::SceneObject* rewardControl, int cost);
}  // namespace RewardPanelCalls

}  // namespace Vellum
