/*
 * Applies a player's balance, item and cloud changes in list order on one connection and gathers
 * the results into one outcome. The size checks and the conversion of cloud values come first,
 * then the player lock, the writes, and last the quotas. No transaction is opened here: when a
 * later change or a quota throws, undoing the earlier writes is up to the transaction the caller
 * runs this in.
 */
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include "Platform/Services/CloudSave.hpp"

#include <algorithm>

namespace Vellum::Server {

OperationOutcome Store::applyOperation(SqlConnection& db, const std::string& playerId,
                                       const std::vector<Platform::OperationChange>& changes) {
    using Kind = Platform::OperationChange::Kind;
    if (changes.empty()) throw Refusal(ServiceErrorCode::InvalidArgument, "the operation changes nothing");
    if (changes.size() > Platform::PlayerOperation::maxChanges) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "an operation holds at most " +
                                                             std::to_string(Platform::PlayerOperation::maxChanges) +
                                                             " changes");
    }
    // Every value is checked before anything is written.
    std::vector<CloudRow> cloudRows;
    for (const auto& change : changes) {
        if (change.kind == Kind::CloudWrite) cloudRows.push_back(cloudRow(change.cloudKey, change.cloudValue));
    }
    // Counts writes, not distinct keys: one key written twice counts as two.
    if (cloudRows.size() > Platform::CloudSaveLimits::maxKeysPerSave) {
        throw Refusal(ServiceErrorCode::LimitExceeded, "at most 100 cloud keys are written at once");
    }
    // One player's operations take turns (as their cloud saves do): the checks below see what
    // the one before left, and two operations never wait on each other's rows in a cycle.
    lockPlayer(db, playerId);
    OperationOutcome outcome;
    // Keeps the last balance per currency, so the outcome lists each currency once: +50 then -20
    // on a balance of 100 reports only 130.
    std::map<std::string, std::int64_t> balances;
    // Steps through cloudRows once per CloudWrite. Both loops must pick the same changes in the
    // same order, or a value lands under another key.
    auto row = cloudRows.begin();
    for (const auto& change : changes) {
        switch (change.kind) {
            case Kind::Increment:
            case Kind::Decrement:
                balances[change.currencyId] =
                    changeBalance(db, playerId, change.currencyId, change.amount, change.kind == Kind::Increment).balance;
                break;
            case Kind::AddItem:
                outcome.items.push_back(addItem(db, playerId, change.definitionId, change.playerItemId, change.instanceData));
                break;
            case Kind::UpdateItem:
                outcome.items.push_back(updateItemIn(db, playerId, change.playerItemId, change.instanceData, change.version));
                break;
            case Kind::DeleteItem:
                deleteItemIn(db, playerId, change.playerItemId, change.version);
                outcome.deletedItemIds.push_back(change.playerItemId);
                break;
            case Kind::CloudWrite:
                outcome.cloudVersions[change.cloudKey] = writeCloudRow(db, playerId, change.cloudKey, *row++, change.version);
                break;
        }
    }
    // Checked after the whole loop, so items deleted by this operation are already gone, wherever
    // the deletes stand in the list.
    if (!cloudRows.empty()) requireCloudQuota(db, playerId);
    if (!outcome.items.empty()) requireInventoryQuota(db, playerId);
    for (const auto& [currencyId, balance] : balances) outcome.balances.push_back({currencyId, balance});
    return outcome;
}

}  // namespace Vellum::Server
