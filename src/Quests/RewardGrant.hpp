#pragma once

#include "Account/BalanceType.hpp"
#include "Quests/RewardModel.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Vellum::Platform {
class PlayerOperation;
}

namespace Vellum {

// The currency a reward's display name stands for ("喵餅乾", "水晶", "探索券", "召喚券", "通用碎片").
std::optional<BalanceType> currencyOfReward(const std::string& name);

// Rewards paid by one operation with the record that they were given: the currencies as
// increments, gifts as the held record's add or count update. The held gift counts move
// only when the operation succeeded (settle), so a refusal leaves nothing behind.
class RewardGrant {
public:
    // Adds a currency reward (its display name) to `operation`; false (nothing added) for a
    // name that is no currency or an amount below 1.
    bool stageCurrency(Platform::PlayerOperation& operation, const RewardModel& reward);
    // Adds `count` of the gift to `operation`; false for a gift the catalogue does not have.
    bool stageGift(Platform::PlayerOperation& operation, std::int32_t giftID, std::int32_t count);

    // The operation's answer: the gifts staged are held now, or forgotten.
    void settle(bool succeeded) const;

private:
    std::map<std::int32_t, std::int32_t> gifts_;
};

}  // namespace Vellum
