#pragma once

#include <string>

class GiftModel;
namespace Vellum {
class CatModel;
}

namespace Vellum::Summon {

// The display name of a summon currency word: "喵餅乾" for "cookie", "水晶" for "gem",
// "探索券" for "adventureTicket"; empty for any other word.
std::string currencyDisplayName(const std::string& currencyWord);

// The catalogue record a summon reward's id names, or null (an id that is not a whole
// number, an unknown id, or no catalogue yet).
const CatModel* catalogueCat(const std::string& id);
const GiftModel* catalogueGift(const std::string& id);
// The id as a whole number, or -1 when it is not one.
int wholeId(const std::string& id);

}  // namespace Vellum::Summon
