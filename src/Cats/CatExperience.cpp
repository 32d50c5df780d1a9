/*
 * Builds the experience table from runs of evenly rising steps and uses it to turn gained
 * experience into levels. BuildRequiredExperiences makes the table once, and callers pass it to
 * RequiredAt and AddExperience, so no state is kept here. AddExperience pays for one level at a
 * time through RequiredAt.
 */
#include "Cats/CatExperience.hpp"

#include <algorithm>
#include <limits>

namespace Vellum::CatExperience {

namespace {

// Runs of equal steps: levels `from`..`to` need `base` + `step` × (L − `from` + 1).
struct Run {
    int from;
    int to;
    std::int32_t base;
    std::int32_t step;
};

// Each base is the last requirement of the run before: level 20 needs 2000, so level 21 needs 2000
// + 200 = 2200. The runs must follow on without gaps, because an entry's place in the table is its
// level.
constexpr Run kRuns[] = {
    {1, 20, 0, 100},          {21, 35, 2000, 200},      {36, 50, 5000, 400},     {51, 60, 11000, 800},
    {61, 70, 19000, 1600},    {71, 80, 35000, 3200},    {81, 85, 67000, 6400},   {86, 90, 99000, 12800},
    {91, 93, 163000, 25600},  {94, 96, 239800, 51200},  {97, 98, 393400, 102400},
};

}  // namespace

std::vector<std::int32_t> BuildRequiredExperiences() {
    std::vector<std::int32_t> table;
    table.reserve(kMaxLevel);
    for (const Run& run : kRuns) {
        for (int level = run.from; level <= run.to; ++level) table.push_back(run.base + run.step * (level - run.from + 1));
    }
    table.push_back(803000);   // level 99
    table.push_back(1000000);  // level 100: levelling stops there
    return table;
}

std::int32_t RequiredAt(const std::vector<std::int32_t>& table, std::int32_t level) {
    if (table.empty()) return std::numeric_limits<std::int32_t>::max();
    const auto index = static_cast<std::size_t>(std::clamp(level, 1, static_cast<std::int32_t>(table.size())) - 1);
    return table[index];
}

Progress AddExperience(const std::vector<std::int32_t>& table, Progress from, std::int64_t delta) {
    if (from.level >= kMaxLevel) return from;
    std::int64_t experience = static_cast<std::int64_t>(from.experience) + std::max<std::int64_t>(delta, 0);
    std::int32_t level = std::max(from.level, 1);
    // From level 1 with 0, a gain of 350 pays 100 and then 200, ending at level 3 with 50 left.
    while (level < kMaxLevel && experience >= RequiredAt(table, level)) {
        experience -= RequiredAt(table, level);
        ++level;
    }
    return {level, static_cast<std::int32_t>(std::min<std::int64_t>(experience, std::numeric_limits<std::int32_t>::max()))};
}

}  // namespace Vellum::CatExperience
