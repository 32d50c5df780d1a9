#pragma once

#include <cstdint>
#include <vector>

namespace Vellum {

// The experience a cat collects to climb from one level to the next, and the
// levelling done when a gift box is delivered. Levels run from 1 to 100.
namespace CatExperience {

inline constexpr std::int32_t kMaxLevel = 100;

// 100 entries: entry L - 1 is what a cat of level L needs to reach level L + 1
// (the last one, for level 100, is never used).
std::vector<std::int32_t> BuildRequiredExperiences();

// The entry for a level, with levels outside 1..100 read as the nearest end.
std::int32_t RequiredAt(const std::vector<std::int32_t>& table, std::int32_t level);

struct Progress {
    std::int32_t level = 1;
    std::int32_t experience = 0;
};

// Adds `delta` to a cat below level 100 and raises its level while the experience
// covers the next step, stopping at 100 with the leftover kept. A cat at level 100
// (or above) is returned unchanged. The experience never overflows: it stops at
// the largest 32-bit value.
Progress AddExperience(const std::vector<std::int32_t>& table, Progress from, std::int64_t delta);

}  // namespace CatExperience

}  // namespace Vellum
