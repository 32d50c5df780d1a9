#pragma once

#include "Account/BalanceType.hpp"
#include "Cats/GiftModel.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Vellum::Platform {
class RandomSource;
}

namespace Vellum::Shop {

using GiftList = std::vector<std::shared_ptr<GiftModel>>;

inline constexpr int kDailySlots = 5;
inline constexpr std::int32_t kMinAmount = 1;
inline constexpr std::int32_t kMaxAmount = 20;

// The gifts the shop sells: the ordinary ones ("N"), in catalogue order.
GiftList shopGiftsOf(const GiftList& catalogue);

// The currency a gift is paid in; none for any other cost type (such a gift is not sold:
// nothing would be charged for it).
std::optional<BalanceType> saleCurrencyOf(const GiftModel& gift);

// `slots` different gifts drawn from the sellable ones of `shopGifts`, each by a uniform
// index, drawing again while the gift was drawn already. With fewer sellable gifts than
// slots, each of them once.
std::vector<std::shared_ptr<GiftModel>> drawDailyGifts(const GiftList& shopGifts, Platform::RandomSource& random,
                                                       int slots = kDailySlots);

}  // namespace Vellum::Shop
