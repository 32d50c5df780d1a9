#pragma once

#include <cstdint>
#include <string>

// One gift: a catalogue entry, and the same object while the player holds some, with
// `count` the number held.
class GiftModel {
public:
    std::int32_t id = 0;
    std::string name;         // the gift's identity: pictures and rewards go by it
    std::int32_t grantExperiences = 0;
    std::int32_t cost = 0;
    std::string costType;  // "cookie" or "gem"
    std::string giftType;  // "N" ordinary, "M" bonus
    std::int32_t multiplierRate = 0;
    std::int32_t count = 0;
    std::string englishName;  // its name in English (the catalogue's "nameEN")
};

namespace Vellum {
using ::GiftModel;
}
