/*
 * Turns the names that identify cats, gifts, currencies and rewards into text for the player. A
 * cat or gift name is looked up in its catalogue, and the entry found supplies both the Chinese
 * and the English text. When the catalogue is not initialized or lacks the name, the name itself
 * becomes the text. RewardNameText picks the lookup from the reward's type.
 */
#include "Cats/DisplayNames.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/CatModel.hpp"
#include "Cats/GiftDataManager.hpp"
#include "Cats/GiftModel.hpp"
#include "Quests/RewardModel.hpp"

namespace Vellum {

LocalText CatDisplayName(const CatModel& cat) { return LocalText::both(cat.name, cat.englishName); }

LocalText GiftDisplayName(const GiftModel& gift) { return LocalText::both(gift.name, gift.englishName); }

LocalText CatNameText(const std::string& catName) {
    if (CatDataManager::IsInitialized()) {
        if (const CatModel* cat = CatDataManager::Instance().getCatDatabaseByName(catName)) return CatDisplayName(*cat);
    }
    return LocalText(catName);
}

LocalText GiftNameText(const std::string& giftName) {
    if (GiftDataManager::IsInitialized()) {
        if (const GiftModel* gift = GiftDataManager::Instance().getGiftByName(giftName)) return GiftDisplayName(*gift);
    }
    return LocalText(giftName);
}

const char* CurrencyKey(const std::string& displayName) {
    static const struct {
        const char* name;
        const char* key;
    } currencies[] = {{"喵餅乾", "Currency.Cookies"},
                      {"水晶", "Currency.Gems"},
                      {"探索券", "Currency.AdventureTickets"},
                      {"召喚券", "Currency.SummonTickets"},
                      {"通用碎片", "Currency.GeneralFragments"}};
    // The match is exact, so a name spelled in another way gives null.
    for (const auto& currency : currencies) {
        if (displayName == currency.name) return currency.key;
    }
    return nullptr;
}

LocalText RewardNameText(const RewardModel& reward) {
    switch (reward.rewardType) {
        case RewardType::balance:
            // "水晶" gives the key Currency.Gems; a name outside the table is shown unchanged.
            if (const char* key = CurrencyKey(reward.name)) return Key(key);
            return LocalText(reward.name);
        case RewardType::item: return GiftNameText(reward.name);
        default: return CatNameText(reward.name);
    }
}

}  // namespace Vellum
