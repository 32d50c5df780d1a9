/*
 * Draws a player's next write from a seeded generator and keeps the ledger of what was confirmed.
 * Callers alternate the two: next() reads the ledger, the write is sent, and applyAcknowledged()
 * records it on success. Because next() looks at the items held, equal seeds give equal writes
 * only while the same adds are acknowledged.
 */
#include "Workload.hpp"

#include <utility>

namespace LoadBench {

// Player indexes stay below the factor, as main allows at most 1000000 players, so neighbouring
// seeds do not overlap: player 5 of seed 1 starts from 1000008, and seed 2 begins at 2000006.
OpStream::OpStream(std::uint64_t seed, int player, std::string keyPrefix)
    : random_(seed * 1000003u + static_cast<std::uint64_t>(player)), player_(player), keyPrefix_(std::move(keyPrefix)) {}

Op OpStream::next(const Ledger& ledger) {
    // Used up by every op, acknowledged or not, so ids and keys do not repeat within a player:
    // serial 12 of player 5 with prefix "raw" gives the key raw-5-12.
    const int serial = counter_++;
    std::uniform_int_distribution<int> percent(0, 99);
    const int roll = percent(random_);
    Op op;
    // Half increments, a quarter adds, a quarter updates (an add while the player has nothing).
    if (roll < 50) {
        op.kind = OpKind::Increment;
        op.currencyId = std::string(kCurrencyIds[std::uniform_int_distribution<std::size_t>(0, kCurrencyIds.size() - 1)(random_)]);
        op.amount = std::uniform_int_distribution<std::int64_t>(1, 100)(random_);
    } else if (roll < 75 || ledger.items.empty()) {
        op.kind = OpKind::AddItem;
        op.item = ledger.items.size();
        op.playerItemId = "item-" + std::to_string(serial);
        op.definitionId = std::string(kDefinitionIds[serial % kDefinitionIds.size()]);
        op.instanceData = {{"level", "1"}, {"serial", std::to_string(serial)}};
    } else {
        op.kind = OpKind::UpdateItem;
        op.item = std::uniform_int_distribution<std::size_t>(0, ledger.items.size() - 1)(random_);
        op.instanceData = {{"level", std::to_string(1 + serial)}, {"serial", std::to_string(serial)}};
    }
    if (op.kind != OpKind::UpdateItem) op.idempotencyKey = keyPrefix_ + "-" + std::to_string(player_) + "-" + std::to_string(serial);
    return op;
}

void applyAcknowledged(Ledger& ledger, const Op& op, std::int64_t version) {
    switch (op.kind) {
    case OpKind::Increment:
        ledger.balances[op.currencyId] += op.amount;
        break;
    case OpKind::AddItem:
        ledger.items.push_back({op.playerItemId, op.definitionId, op.instanceData, version});
        break;
    case OpKind::UpdateItem:
        ledger.items[op.item].instanceData = op.instanceData;
        ledger.items[op.item].version = version;
        break;
    }
}

}  // namespace LoadBench
