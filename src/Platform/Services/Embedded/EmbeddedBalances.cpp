/*
 * Reads and changes the signed-in player's currency balances in the local database. Reads go page
 * by page through the currency list of the rules, while both public changes end in one shared
 * method that runs on the worker in a transaction. Once a change has been committed, its callback
 * closes the trace entry and tells the balance listeners.
 */
#include "Platform/Services/Embedded/EmbeddedBalances.hpp"

#include "Platform/Services/Embedded/EconomyTrace.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <algorithm>

namespace Vellum::Platform::Embedded {

namespace {

constexpr int kMaxItemsPerFetch = 100;

// A currency the player never held has no row and reads as 0, so a page can list every currency of
// the rules.
std::int64_t readBalance(SqliteConnection& db, const std::string& playerId, const std::string& currencyId) {
    auto query = db.cached("SELECT balance FROM balances WHERE player_id = ?1 AND currency_id = ?2");
    query->bind(1, playerId).bind(2, currencyId);
    return query->step() ? query->columnInt(0) : 0;
}

}  // namespace

EmbeddedBalances::EmbeddedBalances(Backend& backend, std::shared_ptr<const EconomyRules> rules)
    : backend_(backend), rules_(std::move(rules)) {}

ServiceTask<BalancesPage> EmbeddedBalances::getBalances(const GetBalancesOptions& options) {
    const int perFetch = options.itemsPerFetch;
    const int start = options.startIndex;
    const auto rules = rules_;
    return backend_.call<BalancesPage>(
        CallKind::GetBalances, "Economy: get balances", Access::SignedIn, [=](WorkerContext& context) {
            if (perFetch < 1 || perFetch > kMaxItemsPerFetch) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "items per fetch must be 1 to 100, not " +
                                                                            std::to_string(perFetch));
            }
            const auto& ids = rules->currencyIds;
            // A start equal to the number of currencies is allowed and gives an empty last page;
            // this also lets an empty currency list answer its first request.
            if (start < 0 || start > static_cast<int>(ids.size())) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "no page starts at " + std::to_string(start));
            }
            auto& db = context.db();
            BalancesPage page;
            // With 250 currencies, start 200 and 100 per fetch, end is min(300, 250) = 250: the
            // page holds 50 balances, hasNext is false and nextIndex is 250.
            const int end = std::min<int>(start + perFetch, static_cast<int>(ids.size()));
            // One read transaction: the page is one consistent snapshot.
            Transaction transaction(db, Transaction::Mode::Read);
            for (int i = start; i < end; ++i) {
                const std::string& id = ids[static_cast<std::size_t>(i)];
                page.balances.push_back({id, readBalance(db, context.playerId(), id)});
            }
            transaction.commit();
            page.hasNext = end < static_cast<int>(ids.size());
            page.nextIndex = end;
            return page;
        });
}

ServiceTask<PlayerBalance> EmbeddedBalances::incrementBalance(const std::string& currencyId, std::int64_t amount) {
    return change(currencyId, amount, true);
}

ServiceTask<PlayerBalance> EmbeddedBalances::decrementBalance(const std::string& currencyId, std::int64_t amount) {
    return change(currencyId, amount, false);
}

// Both directions share this path; amount is passed on unchanged and the increment flag alone
// gives the direction.
ServiceTask<PlayerBalance> EmbeddedBalances::change(const std::string& currencyId, std::int64_t amount,
                                                    bool increment) {
    const auto rules = rules_;
    // A weak reference, so a change still on its way does not keep the listeners alive after this
    // object is gone.
    std::weak_ptr<BalanceListeners> listeners = listeners_;
    const std::string label = std::string("Economy: ") + (increment ? "increment" : "decrement") + " of " +
                              currencyId + " by " + std::to_string(amount);
    PlayerOperation asChange;
    if (increment) asChange.increment(currencyId, amount);
    else asChange.decrement(currencyId, amount);
    // The trace entry opens before the call is queued. Its number goes into both callbacks, so
    // success and failure each close the same entry.
    const int traced = EconomyTrace::sent(backend_.state(), label, asChange);
    return backend_.call<PlayerBalance>(
        increment ? CallKind::IncrementBalance : CallKind::DecrementBalance, label, Access::SignedIn,
        [=](WorkerContext& context) {
            auto& db = context.db();
            Transaction transaction(db);
            // The rules are applied inside the transaction, together with the write. If the change
            // is refused by a throw, the commit is skipped and the listeners hear nothing.
            const std::int64_t next =
                Changes::changeBalance(db, context.playerId(), *rules, currencyId, amount, increment);
            transaction.commit();
            return PlayerBalance{currencyId, next};
        },
        [listeners, traced](const PlayerBalance& balance) {
            EconomyTrace::answered(traced, true);
            // Listeners get only the currency id, and only after the commit, so one that reads the
            // balance again sees the new value.
            BalanceListeners::notify(listeners, balance.currencyId);
        },
        [traced](const ServiceError&) { EconomyTrace::answered(traced, false); });
}

Subscription EmbeddedBalances::onBalanceUpdated(BalanceUpdated listener) {
    return BalanceListeners::add(listeners_, std::move(listener));
}

}  // namespace Vellum::Platform::Embedded
