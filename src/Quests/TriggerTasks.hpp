/*
 * Holds the trigger-task state as plain data, with no logic of its own; `EasterEggs` keeps one
 * instance as `Variable`. Each category is a group of three fields: a count, a vector of step
 * counters and a vector of flags. Everything starts at zero or false, and the vectors have their
 * full length from construction, so they can be indexed without being filled first.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace Vellum {

// The trigger-task counters: per category a completion count, the progress of each
// step and a flag per milestone; `ItemMoveF` marks each notice once it was shown.
struct TriggerTaskVariable {
    std::int32_t CollectCatFinish = 0;
    // Parentheses make twelve zeros; braces would make a single element of value 12. Valid indexes
    // are 0 to 11.
    std::vector<std::int32_t> CollectCat = std::vector<std::int32_t>(12);
    // One shorter than the counters, as in every category but `Letters`, so an index valid for the
    // counters can be one too high here. `std::vector<bool>` hands out proxies, so an element
    // cannot be bound to a `bool&`.
    std::vector<bool> CollectCatF = std::vector<bool>(11);
    std::int32_t DessertClearFinish = 0;
    std::vector<std::int32_t> DessertClear = std::vector<std::int32_t>(6);
    std::vector<bool> DessertClearF = std::vector<bool>(5);
    std::int32_t ClicksFinish = 0;
    std::vector<std::int32_t> Clicks = std::vector<std::int32_t>(5);
    std::vector<bool> ClicksF = std::vector<bool>(4);
    std::int32_t FeedTimesFinish = 0;
    std::vector<std::int32_t> FeedTimes = std::vector<std::int32_t>(7);
    std::vector<bool> FeedTimesF = std::vector<bool>(6);
    std::int32_t hopesFinish = 0;
    std::vector<std::int32_t> hopes = std::vector<std::int32_t>(4);
    std::vector<bool> hopesF = std::vector<bool>(3);
    std::int32_t YummyTimesFinish = 0;
    std::vector<std::int32_t> YummyTimes = std::vector<std::int32_t>(4);
    std::vector<bool> YummyTimesF = std::vector<bool>(3);
    std::int32_t ADlookTimesFinish = 0;
    std::vector<std::int32_t> ADlookTimes = std::vector<std::int32_t>(6);
    std::vector<bool> ADlookTimesF = std::vector<bool>(5);
    std::int32_t IntareTimesFinish = 0;
    std::vector<std::int32_t> IntareTimes = std::vector<std::int32_t>(4);
    std::vector<bool> IntareTimesF = std::vector<bool>(3);
    std::int32_t RechargeFinish = 0;
    std::vector<std::int32_t> Recharge = std::vector<std::int32_t>(7);
    std::vector<bool> RechargeF = std::vector<bool>(6);
    std::int32_t CrusadeFinish = 0;
    std::vector<std::int32_t> Crusade = std::vector<std::int32_t>(9);
    std::vector<bool> CrusadeF = std::vector<bool>(8);
    std::int32_t QuestClearFinish = 0;
    std::vector<std::int32_t> QuestClear = std::vector<std::int32_t>(6);
    std::vector<bool> QuestClearF = std::vector<bool>(5);
    std::int32_t IntareLvFinish = 0;
    std::vector<std::int32_t> IntareLv = std::vector<std::int32_t>(3);
    std::vector<bool> IntareLvF = std::vector<bool>(2);
    std::int32_t AdvancedFoodFinish = 0;
    std::vector<std::int32_t> AdvancedFood = std::vector<std::int32_t>(3);
    std::vector<bool> AdvancedFoodF = std::vector<bool>(2);
    std::int32_t CrystalTimesFinish = 0;
    std::vector<std::int32_t> CrystalTimes = std::vector<std::int32_t>(4);
    std::vector<bool> CrystalTimesF = std::vector<bool>(3);
    std::int32_t LettersFinish = 0;
    std::vector<std::int32_t> Letters = std::vector<std::int32_t>(3);
    // Three flags for three counters here; take loop bounds from the vector in use, not from its
    // neighbour.
    std::vector<bool> LettersF = std::vector<bool>(3);
    std::int32_t UsedCoookiesFinish = 0;
    std::vector<std::int32_t> UsedCoookies = std::vector<std::int32_t>(3);
    // Spelled differently from `UsedCoookies` above, so a search for one name misses the other.
    std::vector<bool> UsedCookiesF = std::vector<bool>(2);

    // The length equals `EasterEggs::kNotices`; change both together.
    std::vector<bool> ItemMoveF = std::vector<bool>(11);
};

}  // namespace Vellum
