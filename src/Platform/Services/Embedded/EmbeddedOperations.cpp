/*
 * Applies a player's list of balance, item and cloud changes as one database transaction on the
 * backend's worker. apply copies what the worker needs, numbers the call for the economy trace and
 * hands the work over; applyAll then runs the changes in list order and gathers what they return.
 * The success callback closes the trace and tells the balance listeners, while the failure
 * callback only closes the trace.
 */
#include "Platform/Services/Embedded/EmbeddedOperations.hpp"

#include "Platform/Services/Embedded/EconomyTrace.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"
#include "Platform/Services/OperationChecks.hpp"

#include <map>

namespace Vellum::Platform::Embedded {

namespace {

using Kind = OperationChange::Kind;

OperationResult applyAll(SqliteConnection& db, const std::string& playerId, const EconomyRules& rules,
                         const std::vector<OperationChange>& changes) {
    // Every value is checked before anything is written.
    std::vector<Changes::CloudRow> cloudRows;
    for (const auto& change : changes) {
        if (change.kind == Kind::CloudWrite) cloudRows.push_back(Changes::cloudRow(change.cloudKey, change.cloudValue));
    }
    OperationResult result;
    std::map<std::string, std::int64_t> balances;
    // Walks cloudRows in step with the loop below: both loops meet the CloudWrite changes in the
    // same order, so the nth write takes the nth row.
    auto cloudRow = cloudRows.begin();
    Transaction transaction(db);
    for (const auto& change : changes) {
        switch (change.kind) {
            case Kind::Increment:
            case Kind::Decrement:
                // The map keeps the last value per currency: two changes that return 15 and then
                // 13 give one entry of 13, so the listeners hear of each currency once.
                balances[change.currencyId] = Changes::changeBalance(db, playerId, rules, change.currencyId,
                                                                     change.amount, change.kind == Kind::Increment);
                break;
            case Kind::AddItem:
                result.items.push_back(
                    Changes::addItem(db, playerId, rules, change.definitionId, change.playerItemId, change.instanceData));
                break;
            case Kind::UpdateItem:
                result.items.push_back(
                    Changes::updateItem(db, playerId, change.playerItemId, change.instanceData, change.version));
                break;
            case Kind::DeleteItem:
                Changes::deleteItem(db, playerId, change.playerItemId, change.version);
                result.deletedItemIds.push_back(change.playerItemId);
                break;
            case Kind::CloudWrite:
                result.cloudVersions[change.cloudKey] =
                    Changes::writeCloud(db, playerId, change.cloudKey, *cloudRow++, change.version);
                break;
        }
    }
    // Counted once, after the last write but before the commit, so a refusal here undoes the
    // writes above as well.
    if (!cloudRows.empty()) Changes::requireCloudKeyCount(db, playerId);
    transaction.commit();
    for (const auto& [currencyId, balance] : balances) result.balances.push_back({currencyId, balance});
    return result;
}

}  // namespace

ServiceTask<OperationResult> EmbeddedOperations::apply(const PlayerOperation& operation) {
    const auto rules = rules_;
    // Held weakly, so a call still under way does not keep the listeners alive.
    std::weak_ptr<BalanceListeners> listeners = balanceListeners_;
    const std::string label = OperationChecks::label(operation);
    const int traced = EconomyTrace::sent(backend_.state(), label, operation);
    return backend_.call<OperationResult>(
        CallKind::ApplyOperation, label, Access::SignedIn,
        [rules, changes = operation.changes()](WorkerContext& context) {
            // A badly shaped list is refused here, before applyAll opens its transaction.
            OperationChecks::requireShape(changes);
            return applyAll(context.db(), context.playerId(), *rules, changes);
        },
        [listeners, traced](const OperationResult& result) {
            EconomyTrace::answered(traced, true);
            for (const auto& balance : result.balances) BalanceListeners::notify(listeners, balance.currencyId);
        },
        [traced](const ServiceError&) { EconomyTrace::answered(traced, false); });
}

}  // namespace Vellum::Platform::Embedded
