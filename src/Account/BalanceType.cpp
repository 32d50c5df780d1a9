/*
 * Converts between currency types and the economy service's identifiers through one table, indexed
 * by the enum's number.
 */
#include "Account/BalanceType.hpp"

namespace {

// The order must follow the enum's numbers: gem is 1, so "GEMS" stands second.
constexpr std::array<std::string_view, 5> kIds = {"COOKIES", "GEMS", "ADVENTURETICKETS", "SUMMONTICKETS",
                                                  "GENERALFRAGMENTS"};

}  // namespace

std::string_view currencyIdOf(BalanceType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kIds.size() ? kIds[index] : std::string_view{};
}

std::optional<BalanceType> balanceTypeOf(std::string_view currencyId) {
    for (std::size_t i = 0; i < kIds.size(); ++i) {
        if (kIds[i] == currencyId) return static_cast<BalanceType>(i);
    }
    return std::nullopt;
}
