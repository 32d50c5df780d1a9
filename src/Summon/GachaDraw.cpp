#include "Summon/GachaDraw.hpp"

#include <algorithm>

namespace Vellum::Summon {

int pickReward(const std::vector<GachaModel>& rewards, float value) {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (value <= static_cast<float>(rewards[i].probability)) return static_cast<int>(i);
        value -= static_cast<float>(rewards[i].probability);
    }
    return -1;
}

std::vector<double> drawChances(const std::vector<GachaModel>& rewards) {
    // Reward i wins for the values in (S(i-1), S(i)], S being the running sum of the
    // weights; the draw covers [1, 100], so the first reward's share starts at 1, not 0.
    const double span = kDrawMax - kDrawMin;
    std::vector<double> chances;
    double before = 0;
    for (const auto& reward : rewards) {
        const double after = before + std::max(0, reward.probability);
        const double low = std::max(before, static_cast<double>(kDrawMin));
        const double high = std::min(after, static_cast<double>(kDrawMax));
        chances.push_back(high > low ? (high - low) / span : 0.0);
        before = after;
    }
    const double low = std::max(before, static_cast<double>(kDrawMin));
    chances.push_back(low < kDrawMax ? (kDrawMax - low) / span : 0.0);
    return chances;
}

}  // namespace Vellum::Summon
