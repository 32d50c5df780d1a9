#pragma once

#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <string>

// One reward of the summon table.
class GachaModel {
public:
    RewardType type = RewardType::item;  // item, cat or balance
    std::string id;                      // a gift or cat id as decimal text, or a currency word
    std::int32_t counts = 0;             // gift items or currency units; cats ignore it
    std::int32_t probability = 0;        // weight, in points of a 1 to 100 scale

    // A draw that fell past every weight: no id, nothing to give.
    bool isEmpty() const { return id.empty(); }
};
