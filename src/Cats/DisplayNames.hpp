#pragma once

// How the catalogues' names show to the player. A cat's, a gift's or a currency's Chinese
// name is its identity (pictures, saves and rewards go by it); these give the text to show.

#include "Framework/LocalizedText.hpp"

#include <string>

class GiftModel;
class RewardModel;

namespace Vellum {

class CatModel;

LocalText CatDisplayName(const CatModel& cat);
LocalText GiftDisplayName(const GiftModel& gift);
// The cat or gift of that (Chinese) name in the player's language; a name the catalogue
// does not know shows as it is.
LocalText CatNameText(const std::string& catName);
LocalText GiftNameText(const std::string& giftName);
// The key of a currency's display name ("喵餅乾" → "Currency.Cookies"), or null.
const char* CurrencyKey(const std::string& displayName);
// What a reward names (a currency, a gift or a cat), in the player's language.
LocalText RewardNameText(const RewardModel& reward);

}  // namespace Vellum
