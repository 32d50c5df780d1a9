#pragma once

#include <cstdint>
#include <string>

// One gift: a catalogue entry, and the same object while the player holds some, with
// `count` the number held.
class GiftModel {
public:
    std::int32_t id = 0;
    std::string name;
    std::int32_t grantExperiences = 0;
    std::int32_t cost = 0;
    std::string costType;  // "cookie" or "gem"
    std::string giftType;  // "N" ordinary, "M" bonus
    std::int32_t multiplierRate = 0;
    std::int32_t count = 0;
};

namespace Vellum {
using ::GiftModel;
}
