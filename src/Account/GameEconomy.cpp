/*
 * Builds the economy configuration from the shared currency list and the two inventory definition
 * ids, and places it in the hub settings.
 */
#include "Account/GameEconomy.hpp"

#include "Account/BalanceType.hpp"
#include "Cats/InventoryDefinitions.hpp"

#include <string>

namespace Vellum {

Platform::EconomyDefinitions GameEconomy() {
    Platform::EconomyDefinitions economy;
    for (BalanceType type : kAllBalanceTypes) economy.currencyIds.emplace_back(currencyIdOf(type));
    economy.inventoryDefinitionIds = {kCatDefinitionId, kGiftDefinitionId};
    return economy;
}

Platform::ServiceHubSettings GameServiceSettings(Platform::ServiceHubSettings settings) {
    // Replaces an economy the caller had set; the other settings pass through unchanged.
    settings.economy = GameEconomy();
    return settings;
}

}  // namespace Vellum
