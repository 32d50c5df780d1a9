#pragma once

#include "Account/BalanceType.hpp"
#include "Cats/GiftModel.hpp"

#include <cstdint>
#include <string>

// What the gem store asks for its goods. One rule for every screen that sells a gift: its
// catalogue cost in its own currency (the shop's price); in gems, a cookie gift costs its
// cookies at the catalogue's own rate of 150 cookies to a gem, rounded up. The store's daily
// offers take the shop's daily discount off that.
namespace Vellum::Shop {

// 鈴鐺球 (10 gems) and 圍巾 (1500 cookies) give a cat the same experience.
inline constexpr std::int32_t kCookiesPerGem = 150;
// A summon ticket: 50 gems, so the 500 gems the tutorial ends with buy a ten-draw in a month
// paid in tickets (a month paid in gems asks 60 a draw).
inline constexpr std::int32_t kGemsPerSummonTicket = 50;
inline constexpr std::int32_t kCatOfferGems = 800;

// The gift's price in its own currency; 0 for a gift that is not sold.
std::int32_t giftPrice(const GiftModel& gift);
// The gift's price in gems; 0 for a gift that is not sold.
std::int32_t giftGemPrice(const GiftModel& gift);
// The shop's daily discount (80 %, cut), never below 1 for something priced.
std::int32_t dailyPrice(std::int32_t price);

// The goods of one offer of the gem store.
enum class StoreGoods { Gift, Cat, SummonTickets };
const char* storeGoodsName(StoreGoods goods);  // "gift", "cat", "summonTicket"

struct StoreOffer {
    std::string button;  // the button that shows it ("Pink3DButton")
    StoreGoods goods = StoreGoods::Gift;
    std::int32_t goodsId = 0;  // the gift's or the cat's id; unused for tickets
    std::int32_t amount = 1;   // how many the price buys
    std::int32_t price = 0;
    BalanceType currency = BalanceType::gem;
};

}  // namespace Vellum::Shop
