#pragma once

#include "Platform/Services/EconomyInventory.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace Vellum {

// The progress of an owned cat as its inventory record holds it.
struct StoredProgress {
    std::int32_t friendshipLevel = 0;
    std::int32_t friendshipPoints = 0;
    std::int32_t experimentPoints = 0;
    std::int32_t level = 0;
    std::int32_t levelUpgradeRequiredAmount = 100;
    std::int32_t starLevel = 0;
    std::int32_t starFragments = 0;
    std::int32_t starUpgradeRequiredAmount = 0;
    bool isWeaponEquipped = false;
    std::int32_t attackPoints = 0;
};

// The inventory records the cat and gift managers read back from the economy service.
// Each returns nothing on damage, naming what is wrong in `error`.
std::optional<StoredProgress> readStoredProgress(const Platform::TextMap& data, std::string& error);
// A held gift's "count" (any whole number: the caller decides what 0 or less means).
std::optional<std::int32_t> readStoredGiftCount(const Platform::TextMap& data, std::string& error);

}  // namespace Vellum
