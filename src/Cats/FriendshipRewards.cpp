/*
 * Works out the gifts for reaching a friendship level. ForLevel starts with a sum that grows with
 * the level, then adds an item at ordinary levels or currencies at multiples of five, with a
 * larger set from 100 up. Item rewards are copied from the list the caller passes, which must be
 * in ItemRewards order.
 */
#include "Cats/FriendshipRewards.hpp"

#include <string>

namespace Vellum::FriendshipRewards {

namespace {

// The values are indexes into the item list, so this order must match the names in ItemRewards.
enum Item { YarnBall, CatGrassJuice, Scarf, Crayon, Book };

RewardModel reward(std::string name, std::int32_t count, RewardType type) {
    RewardModel r;
    r.name = std::move(name);
    r.count = count;
    r.rewardType = type;
    return r;
}

RewardModel balance(const char* name, std::int32_t count) { return reward(name, count, RewardType::balance); }

Item itemFor(std::int32_t level) {
    if (level < 20) return YarnBall;
    if (level < 40) return CatGrassJuice;
    if (level < 60) return Scarf;
    if (level < 75) return YarnBall;
    if (level < 90) return CatGrassJuice;
    return Crayon;
}

RewardModel item(const std::vector<RewardModel>& items, Item which, std::int32_t count) {
    const auto index = static_cast<std::size_t>(which);
    // A list too short for the index gives a nameless item instead of reading past its end.
    RewardModel r = index < items.size() ? items[index] : reward("", 1, RewardType::item);
    r.count = count;
    return r;
}

}  // namespace

std::vector<RewardModel> ItemRewards() {
    std::vector<RewardModel> items;
    for (const char* name : {"毛線球", "喵草汁", "圍巾", "蠟筆", "書籍"}) items.push_back(reward(name, 1, RewardType::item));
    return items;
}

std::vector<RewardModel> ForLevel(std::int32_t level, const std::vector<RewardModel>& itemRewards) {
    // Level 1 gives 500 and level 50 gives 5400.
    std::vector<RewardModel> list{balance("喵餅乾", level * 100 + 400)};
    if (level >= 100) {
        list.push_back(item(itemRewards, Book, 1));
        list.push_back(balance("水晶", 100));
        list.push_back(balance("探索券", 1));
        list.push_back(balance("召喚券", 1));
        list.push_back(balance("通用碎片", 1));
    } else if (level % 5 != 0) {
        // Level 59 gives one item and level 61 two; 60 itself goes to the branch below.
        list.push_back(item(itemRewards, itemFor(level), level <= 60 ? 1 : 2));
    } else {
        list.push_back(balance("水晶", 100));
        list.push_back(balance("探索券", 1));
        if (level % 10 == 0) list.push_back(balance("召喚券", 1));
    }
    if (level == 1 || level == 50 || level == 100) list.push_back(reward("friendship", 1, RewardType::special_friendship));
    return list;
}

}  // namespace Vellum::FriendshipRewards
