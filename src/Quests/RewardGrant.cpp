/*
 * Puts a reward's currency or gifts into a PlayerOperation and, once that is answered, tells
 * GiftDataManager the outcome for the gifts. The same object must be used for staging and for
 * settle, because gifts_ remembers what was staged in between. Currencies are not remembered, so
 * settle has nothing to do for them.
 */
#include "Quests/RewardGrant.hpp"

#include "Cats/GiftDataManager.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/PlayerOperations.hpp"

namespace Vellum {

std::optional<BalanceType> currencyOfReward(const std::string& name) {
    if (name == "喵餅乾") return BalanceType::cookie;
    if (name == "水晶") return BalanceType::gem;
    if (name == "探索券") return BalanceType::adventureTicket;
    if (name == "召喚券") return BalanceType::summonTicket;
    if (name == "通用碎片") return BalanceType::generalFragment;
    return std::nullopt;
}

bool RewardGrant::stageCurrency(Platform::PlayerOperation& operation, const RewardModel& reward) {
    const auto currency = currencyOfReward(reward.name);
    if (!currency || reward.count <= 0) return false;
    operation.increment(std::string(currencyIdOf(*currency)), reward.count);
    return true;
}

bool RewardGrant::stageGift(Platform::PlayerOperation& operation, std::int32_t giftID, std::int32_t count) {
    if (!GiftDataManager::IsInitialized()) {
        Platform::Log::error("Gift " + std::to_string(giftID) + " x" + std::to_string(count) +
                             " cannot be granted: the gifts are not loaded");
        return false;
    }
    if (!GiftDataManager::Instance().StageGifts(operation, giftID, count)) return false;
    // Counted only after staging worked, and added up per gift: 2 and then 3 of one gift settle as
    // 5.
    gifts_[giftID] += count;
    return true;
}

void RewardGrant::settle(bool succeeded) const {
    if (!GiftDataManager::IsInitialized()) return;
    // gifts_ is not cleared here, so settle belongs once to each operation; a second call would
    // report the same counts again.
    for (const auto& [giftID, count] : gifts_) {
        if (succeeded) GiftDataManager::Instance().GiftsGranted(giftID, count);
        else GiftDataManager::Instance().GiftsRefused(giftID, count);
    }
}

}  // namespace Vellum
