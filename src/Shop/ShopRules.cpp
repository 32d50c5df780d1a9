/*
 * Decides what the shop may sell and draws the daily selection. The catalogue passes through
 * shopGiftsOf() first, which also drops null entries; drawDailyGifts() relies on that, since it
 * dereferences each gift before keeping those with a sale currency.
 */
#include "Shop/ShopRules.hpp"

#include "Platform/RandomSource.hpp"

#include <algorithm>
#include <set>

namespace Vellum::Shop {

GiftList shopGiftsOf(const GiftList& catalogue) {
    GiftList gifts;
    for (const auto& gift : catalogue) {
        if (gift && gift->giftType == "N") gifts.push_back(gift);
    }
    return gifts;
}

std::optional<BalanceType> saleCurrencyOf(const GiftModel& gift) {
    if (gift.costType == "cookie") return BalanceType::cookie;
    if (gift.costType == "gem") return BalanceType::gem;
    return std::nullopt;
}

std::vector<std::shared_ptr<GiftModel>> drawDailyGifts(const GiftList& shopGifts, Platform::RandomSource& random,
                                                       int slots) {
    GiftList candidates;
    for (const auto& gift : shopGifts) {
        if (saleCurrencyOf(*gift)) candidates.push_back(gift);
    }
    const int size = static_cast<int>(candidates.size());
    // Counted by id: two catalogue rows sharing an id are one gift, and a draw that
    // waited for a sixth distinct id among five would never end.
    std::set<std::int32_t> ids;
    for (const auto& gift : candidates) ids.insert(gift->id);
    // With 5 slots and 3 distinct ids this gives 3 draws. With no candidates it gives 0, so the
    // loop never asks for an index into an empty list.
    const int draws = std::min(slots, static_cast<int>(ids.size()));
    std::vector<std::shared_ptr<GiftModel>> drawn;
    auto alreadyDrawn = [&](const GiftModel& gift) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const auto& d) { return d->id == gift.id; });
    };
    for (int slot = 0; slot < draws; ++slot) {
        // The index picks a row, not an id, so a gift listed in two rows has twice the chance on
        // the first draw.
        int r = random.range(0, size);
        while (alreadyDrawn(*candidates[r])) r = random.range(0, size);
        drawn.push_back(candidates[r]);
    }
    return drawn;
}

}  // namespace Vellum::Shop
