#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The player's five currencies. The numbers are stable: stored and compared as integers.
enum class BalanceType : std::int32_t {
    cookie = 0,
    gem = 1,
    adventureTicket = 2,
    summonTicket = 3,
    generalFragment = 4,
};

inline constexpr std::array<BalanceType, 5> kAllBalanceTypes = {
    BalanceType::cookie, BalanceType::gem, BalanceType::adventureTicket, BalanceType::summonTicket,
    BalanceType::generalFragment};

// The economy service's identifier of a currency ("COOKIES", "GEMS", ...).
std::string_view currencyIdOf(BalanceType type);
// The currency with that identifier, if it is one of the five.
std::optional<BalanceType> balanceTypeOf(std::string_view currencyId);
