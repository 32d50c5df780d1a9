/*
 * Keeps each player's currency balances in the database, one row per player and currency, for a
 * fixed list of configured currencies. Reads go through getBalances in pages; increments and
 * decrements share change, which checks and writes inside one transaction. Arguments are checked
 * on the worker, so a bad one fails the task instead of throwing at the caller. After a successful
 * change the main-thread callback tells the listeners, through a weak handle because the service
 * may be gone by then.
 */
#include "Platform/Services/Embedded/EmbeddedBalances.hpp"

#include "Platform/Services/Embedded/Backend.hpp"
#include "Platform/Services/Embedded/Sqlite.hpp"

#include <algorithm>
#include <limits>

namespace Vellum::Platform::Embedded {

namespace {

constexpr int kMaxItemsPerFetch = 100;

// Binary search needs the ids in ascending order, which sortedUnique guarantees.
bool knownCurrency(const std::vector<std::string>& ids, const std::string& id) {
    return std::binary_search(ids.begin(), ids.end(), id);
}

// Sorting comes first because std::unique drops only neighbouring duplicates: gold, gem, gold
// becomes gem, gold. The list is const and shared, so jobs on the worker can hold it without
// locking and without relying on the service's lifetime.
std::shared_ptr<const std::vector<std::string>> sortedUnique(std::vector<std::string> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return std::make_shared<const std::vector<std::string>>(std::move(ids));
}

// A currency the player has never changed has no row and reads as 0.
std::int64_t readBalance(SqliteConnection& db, const std::string& playerId, const std::string& currencyId) {
    auto query = db.cached("SELECT balance FROM balances WHERE player_id = ?1 AND currency_id = ?2");
    query->bind(1, playerId).bind(2, currencyId);
    return query->step() ? query->columnInt(0) : 0;
}

}  // namespace

// A negative ceiling is raised to 0, which makes change refuse each increment.
EmbeddedBalances::EmbeddedBalances(Backend& backend, std::vector<std::string> currencyIds, std::int64_t maxBalance)
    : backend_(backend),
      currencyIds_(sortedUnique(std::move(currencyIds))),
      maxBalance_(std::max<std::int64_t>(0, maxBalance)) {}

ServiceTask<BalancesPage> EmbeddedBalances::getBalances(const GetBalancesOptions& options) {
    // Copied out because options is a reference that may be gone when the worker runs the job.
    const int perFetch = options.itemsPerFetch;
    const int start = options.startIndex;
    const auto currencies = currencyIds_;
    return backend_.call<BalancesPage>(
        CallKind::GetBalances, "Economy: get balances", Access::SignedIn, [=](WorkerContext& context) {
            if (perFetch < 1 || perFetch > kMaxItemsPerFetch) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "items per fetch must be 1 to 100, not " +
                                                                            std::to_string(perFetch));
            }
            const auto& ids = *currencies;
            // A start equal to the number of currencies is allowed and gives an empty last page,
            // since that is the nextIndex the final page reports.
            if (start < 0 || start > static_cast<int>(ids.size())) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "no page starts at " + std::to_string(start));
            }
            auto& db = context.db();
            BalancesPage page;
            // With 45 currencies, a start of 40 and 20 per fetch, end is min(60, 45) = 45: five
            // balances, hasNext false and nextIndex 45. The checks above keep the sum small enough
            // for an int.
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

// Does the work of both directions. A refused change throws before the write, so the balance stays
// as it was and no listener is told.
ServiceTask<PlayerBalance> EmbeddedBalances::change(const std::string& currencyId, std::int64_t amount,
                                                    bool increment) {
    const std::int64_t ceiling = maxBalance_;
    const auto currencies = currencyIds_;
    std::weak_ptr<BalanceListeners> listeners = listeners_;
    const std::string label = std::string("Economy: ") + (increment ? "increment" : "decrement") + " of " +
                              currencyId + " by " + std::to_string(amount);
    return backend_.call<PlayerBalance>(
        increment ? CallKind::IncrementBalance : CallKind::DecrementBalance, label, Access::SignedIn,
        [=](WorkerContext& context) {
            if (!knownCurrency(*currencies, currencyId)) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument, "unknown currency \"" + currencyId + "\"");
            }
            // Zero and negative amounts are refused, so an increment cannot lower a balance or a
            // decrement raise it. The upper bound also keeps the 64-bit arithmetic below from
            // overflowing.
            if (amount <= 0 || amount > std::numeric_limits<std::int32_t>::max()) {
                throw ServiceFailure(ServiceErrorCode::InvalidArgument,
                                     "the amount must be positive and fit a 32-bit signed integer");
            }
            auto& db = context.db();
            Transaction transaction(db);
            // Read inside the transaction that writes the result, so the limits are checked
            // against the very balance being replaced.
            const std::int64_t current = readBalance(db, context.playerId(), currencyId);
            std::int64_t next = 0;
            if (increment) {
                // The amount is taken from the ceiling instead of added to the balance, because
                // the sum could overflow under a very large ceiling. With a ceiling of 100 and an
                // amount of 30, a balance of 70 passes and becomes 100, while 71 is refused.
                if (current > ceiling - amount) {
                    throw ServiceFailure(ServiceErrorCode::LimitExceeded,
                                         "the balance would exceed its ceiling of " + std::to_string(ceiling));
                }
                next = current + amount;
            } else {
                // A balance equal to the amount is enough and goes to exactly 0.
                if (current < amount) {
                    throw ServiceFailure(ServiceErrorCode::InsufficientBalance,
                                         "the balance of " + std::to_string(current) + " is too low");
                }
                next = current - amount;
            }
            // The first change of a currency inserts its row and later ones overwrite the balance
            // with the computed total, not with a difference.
            db.cached(
                  "INSERT INTO balances (player_id, currency_id, balance) VALUES (?1, ?2, ?3)"
                  " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = excluded.balance")
                ->bind(1, context.playerId())
                .bind(2, currencyId)
                .bind(3, next)
                .run();
            transaction.commit();
            return PlayerBalance{currencyId, next};
        },
        [listeners](const PlayerBalance& balance) { BalanceListeners::notify(listeners, balance.currencyId); });
}

Subscription EmbeddedBalances::onBalanceUpdated(BalanceUpdated listener) {
    // The returned Subscription detaches the listener and holds the list only weakly, so it may
    // outlive this service.
    return BalanceListeners::add(listeners_, std::move(listener));
}

}  // namespace Vellum::Platform::Embedded
