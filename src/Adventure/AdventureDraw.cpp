/*
 * Picks an adventure's reward cat in two steps: a number becomes a tier through a fixed table,
 * then one of the map's cats of that tier is chosen. Whether the map has an S cat decides which
 * table applies. Both random numbers come from the caller's Source, and no state is kept from one
 * draw to the next.
 */
#include "Adventure/AdventureDraw.hpp"

#include <algorithm>
#include <array>

namespace Vellum::AdventureDraw {

namespace {

struct TierRange {
    float low;
    float high;
    const char* tier;
};

// Both ends included; a value between two ranges falls to "D".
constexpr std::array<TierRange, 4> kWithS{{{0.0f, 0.02f, "S"}, {0.021f, 0.07f, "A"}, {0.071f, 0.3f, "B"},
                                           {0.31f, 0.6f, "C"}}};
constexpr std::array<TierRange, 3> kWithoutS{{{0.0f, 0.1f, "A"}, {0.11f, 0.3f, "B"}, {0.31f, 0.6f, "C"}}};

template <std::size_t N>
std::string lookUp(const std::array<TierRange, N>& table, float value) {
    for (const auto& range : table) {
        if (value >= range.low && value <= range.high) return range.tier;
    }
    return "D";
}

bool hasTier(const std::vector<const Vellum::CatModel*>& cats, const std::string& tier) {
    return std::any_of(cats.begin(), cats.end(), [&](const auto* cat) { return cat && cat->tier == tier; });
}

}  // namespace

const std::map<std::string, int>& tierFragments() {
    static const std::map<std::string, int> fragments{{"S", 15}, {"A", 10}, {"B", 5}, {"C", 3}, {"D", 2}};
    return fragments;
}

// A value of 0.08 gives "B" on a map with an S cat and "A" on a map without one.
std::string tierFor(float value, bool mapHasSTier) {
    return mapHasSTier ? lookUp(kWithS, value) : lookUp(kWithoutS, value);
}

const Vellum::CatModel* drawCat(const std::vector<const Vellum::CatModel*>& mapCats, const Source& source) {
    const bool withS = hasTier(mapCats, "S");
    // Only the tiers the table can give end the draw; a map with none of them has no reward.
    const std::vector<std::string> drawable = withS ? std::vector<std::string>{"S", "A", "B", "C", "D"}
                                                    : std::vector<std::string>{"A", "B", "C", "D"};
    if (std::none_of(drawable.begin(), drawable.end(), [&](const auto& tier) { return hasTier(mapCats, tier); })) {
        return nullptr;
    }
    for (;;) {
        const std::string tier = tierFor(source.value(), withS);
        std::vector<const Vellum::CatModel*> candidates;
        for (const auto* cat : mapCats) {
            if (cat && cat->tier == tier) candidates.push_back(cat);
        }
        // A tier the map lacks costs a fresh value; the check above guarantees that at least one
        // tier can match.
        if (candidates.empty()) continue;
        // A lone candidate takes no index from the source.
        if (candidates.size() == 1) return candidates.front();
        const int count = static_cast<int>(candidates.size());
        // Keeps the pick inside the list whatever the source returns: with 3 candidates, an index
        // of 3 becomes 2.
        const int picked = std::clamp(source.index(count), 0, count - 1);
        return candidates[static_cast<std::size_t>(picked)];
    }
}

}  // namespace Vellum::AdventureDraw
