/*
 * Resolves the ids and currency words of summon rewards into display names and catalogue records,
 * with both catalogue lookups going through the same strict number parser.
 */
#include "Summon/GachaRewardNames.hpp"

#include "Cats/CatDataManager.hpp"
#include "Cats/GiftDataManager.hpp"

#include <charconv>

namespace Vellum::Summon {

std::string currencyDisplayName(const std::string& currencyWord) {
    if (currencyWord == "cookie") return "喵餅乾";
    if (currencyWord == "gem") return "水晶";
    if (currencyWord == "adventureTicket") return "探索券";
    return {};
}

int wholeId(const std::string& id) {
    int value = -1;
    auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), value);
    // The whole text must be digits that fit an int: "12" gives 12, while "12a", "-3" and an
    // overflowing number give -1.
    if (id.empty() || error != std::errc() || end != id.data() + id.size() || value < 0) return -1;
    return value;
}

const CatModel* catalogueCat(const std::string& id) {
    const int catId = wholeId(id);
    // The initialization test comes before Instance(), so an early call gets null.
    if (catId < 0 || !CatDataManager::IsInitialized()) return nullptr;
    return CatDataManager::Instance().getCatDatabaseByID(catId);
}

const GiftModel* catalogueGift(const std::string& id) {
    const int giftId = wholeId(id);
    if (giftId < 0 || !GiftDataManager::IsInitialized()) return nullptr;
    return GiftDataManager::Instance().getGiftDatabaseByID(giftId);
}

}  // namespace Vellum::Summon
