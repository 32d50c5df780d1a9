#pragma once

#include "Summon/GachaModel.hpp"

#include <vector>

namespace Vellum::Summon {

// The draw's range: a value uniform from 1 to 100, both included.
inline constexpr float kDrawMin = 1.0f;
inline constexpr float kDrawMax = 100.0f;

// Walks the rewards in order with a drawn value: the first whose weight the value does not
// exceed wins, otherwise its weight is taken off and the walk goes on (ties go to the
// earlier reward). Returns the winner's index, or -1 when the value outlasts every weight.
int pickReward(const std::vector<GachaModel>& rewards, float value);

// The chance (0 to 1) that one draw gives each reward, exactly as pickReward decides over
// the draw's range; one more entry at the end holds the chance of no reward at all.
std::vector<double> drawChances(const std::vector<GachaModel>& rewards);

}  // namespace Vellum::Summon
