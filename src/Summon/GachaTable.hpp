#pragma once

#include "Account/BalanceType.hpp"
#include "Summon/GachaModel.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vellum::Summon {

// The summon table's entry for one calendar month.
struct GachaMonth {
    std::int32_t baseCost = -1;
    BalanceType costType = BalanceType::summonTicket;
    std::vector<GachaModel> rewards;  // in file order; entry 0 is the grand prize
};

// Reads the summon table ({"data": [month entries]}) and returns the first entry whose
// "availableMonths" holds `month`; none when no entry does. Throws std::runtime_error,
// naming the fault, for text that is not a summon table.
std::optional<GachaMonth> parseGachaMonth(const std::string& json, int month);

}  // namespace Vellum::Summon
