#pragma once

#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <vector>

namespace Vellum {

// What reaching a friendship level pays: cookies always, then an item, or gems and
// tickets on every fifth level, the full set at 100, and the friendship picture at
// levels 1, 50 and 100. Item rewards are only shown.
namespace FriendshipRewards {

// The five item rewards, in order: "毛線球", "喵草汁", "圍巾", "蠟筆", "書籍" (count 1 each).
std::vector<RewardModel> ItemRewards();

// The rewards for reaching `level` (the new level).
std::vector<RewardModel> ForLevel(std::int32_t level, const std::vector<RewardModel>& itemRewards);

}  // namespace FriendshipRewards

}  // namespace Vellum
