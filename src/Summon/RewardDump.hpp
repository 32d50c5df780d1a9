#pragma once

#include "Quests/RewardModel.hpp"

#include <string>

namespace Vellum::Platform {
class Engine;
}

namespace Vellum::Summon {

// The name a dump gives a reward kind ("item", "cat", "balance", ...).
std::string rewardTypeName(RewardType type);

// Adds `rewards` to the runner's dump: the cards every open reward panel shows
// (name, type, count), in the order shown.
void registerRewardDump(Platform::Engine& engine);

}  // namespace Vellum::Summon
