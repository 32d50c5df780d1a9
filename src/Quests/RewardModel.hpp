#pragma once

#include <cstdint>
#include <string>

// What a reward grants.
enum class RewardType : std::int32_t {
    item = 0,
    cat = 1,
    balance = 2,
    special_catImage = 3,
    special_profilePics = 4,
    special_friendship = 5,
    special_story = 6,
};

// One reward. `name` is, by kind: a currency's display name ("喵餅乾", "水晶", "探索券",
// "召喚券", "通用碎片") for `balance`, a gift's name for `item`, a cat's name for `cat` and
// the special kinds. `optionalData` carries the story text of `special_story`.
class RewardModel {
public:
    std::string name;
    std::string optionalData;
    std::int32_t count = 0;
    RewardType rewardType = RewardType::item;
    // How the card shows it, set by the summon: a cat already held pays this many star
    // fragments instead ("碎片 ×15"), and the guarantee's prize is marked.
    std::int32_t starFragments = 0;
    bool guaranteePrize = false;
};
