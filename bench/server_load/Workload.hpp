#pragma once

// What the simulated players write (instance data is a flat map of texts, as the game's): a deterministic stream per player of balance increments,
// inventory adds and inventory updates, the same for the server run and the raw baseline.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace LoadBench {

// The game's economy: the server refuses anything else.
inline constexpr std::array<std::string_view, 5> kCurrencyIds = {"COOKIES", "GEMS", "ADVENTURETICKETS",
                                                                 "SUMMONTICKETS", "GENERALFRAGMENTS"};
inline constexpr std::array<std::string_view, 2> kDefinitionIds = {"AVAILABLECAT", "AVAILABLEGIFT"};

enum class OpKind { Increment, AddItem, UpdateItem };

struct Op {
    OpKind kind = OpKind::Increment;
    std::string currencyId;  // Increment
    std::int64_t amount = 0;  // Increment
    std::size_t item = 0;     // AddItem: the index the new item gets; UpdateItem: the item changed
    std::string playerItemId;  // AddItem
    std::string definitionId;  // AddItem
    nlohmann::json instanceData;  // AddItem, UpdateItem
    std::string idempotencyKey;   // Increment, AddItem
};

struct Item {
    std::string playerItemId;
    std::string definitionId;
    nlohmann::json instanceData;
    std::int64_t version = 0;
};

// What a player was told succeeded.
struct Ledger {
    std::map<std::string, std::int64_t> balances;  // acknowledged increments summed per currency
    std::vector<Item> items;                       // every acknowledged add, as last acknowledged
};

class OpStream {
public:
    // `keyPrefix` makes the idempotency keys of one run unique across runs.
    OpStream(std::uint64_t seed, int player, std::string keyPrefix);
    // The next write, given the items the player holds so far.
    Op next(const Ledger& ledger);

private:
    std::mt19937_64 random_;
    int player_;
    int counter_ = 0;
    std::string keyPrefix_;
};

// The ledger after `op` was acknowledged (for an add or update: with the version the answer gave).
void applyAcknowledged(Ledger& ledger, const Op& op, std::int64_t version);

}  // namespace LoadBench
