/*
 * Turns a gift's catalogue cost into whole prices, passing 0 along as the mark of a gift that is
 * not sold.
 */
#include "Shop/StorePrices.hpp"

#include "Shop/ShopRules.hpp"

#include <algorithm>

namespace Vellum::Shop {

std::int32_t giftPrice(const GiftModel& gift) {
    if (!saleCurrencyOf(gift) || gift.cost <= 0) return 0;
    return gift.cost;
}

std::int32_t giftGemPrice(const GiftModel& gift) {
    const auto currency = saleCurrencyOf(gift);
    if (!currency || gift.cost <= 0) return 0;
    if (*currency == BalanceType::gem) return gift.cost;
    // Adding 149 before dividing rounds up: 1500 cookies make 10 gems, 1501 make 11.
    return (gift.cost + kCookiesPerGem - 1) / kCookiesPerGem;
}

std::int32_t dailyPrice(std::int32_t price) {
    if (price <= 0) return 0;
    // The product is taken in 64 bits so it cannot overflow. 10 gives 8, 7 gives 5, and 1 would
    // give 0 but is raised to 1.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(static_cast<std::int64_t>(price) * 8 / 10));
}

const char* storeGoodsName(StoreGoods goods) {
    switch (goods) {
        case StoreGoods::Gift: return "gift";
        case StoreGoods::Cat: return "cat";
        case StoreGoods::SummonTickets: return "summonTicket";
    }
    return "gift";
}

}  // namespace Vellum::Shop
