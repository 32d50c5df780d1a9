#pragma once

#include <cstdint>
#include <string>

namespace Vellum {

// One cat: a catalogue entry, and the same object once the player owns it, filled in
// with the player's progress.
class CatModel {
public:
    std::int32_t id = 0;
    std::int32_t catLootSpriteIndex = 0;
    std::string name;         // the cat's identity: pictures, saves and rewards go by it
    std::string tier;  // "S", "A", "B", "C" or "D"
    std::int32_t experimentPoints = 0;
    std::int32_t level = 0;
    std::int32_t levelUpgradeRequiredAmount = 0;
    std::int32_t friendshipLevel = 0;
    std::int32_t friendshipPoints = 0;
    std::int32_t starLevel = 0;
    std::int32_t starFragments = 0;
    std::int32_t starUpgradeRequiredAmount = 0;
    std::int32_t attackPoints = 0;
    std::int32_t counts = 0;  // held in memory only
    bool isWeaponEquipped = false;
    std::string englishName;  // its name in English (the catalogue's "nameEN")
};

}  // namespace Vellum
