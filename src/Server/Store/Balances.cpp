/*
 * Reads a player's balances page by page and adds to or takes from a single balance. Pages follow
 * the economy's currency list and the stored rows just fill in the amounts, so a currency without
 * a row shows as zero. A change checks its input, then lets one conditional statement both test
 * the limit and write. An empty result means the limit stopped it, and becomes a Refusal.
 */
#include "Server/Store/Refusal.hpp"
#include "Server/Store/Store.hpp"

#include <algorithm>
#include <limits>

namespace Vellum::Server {

namespace {

constexpr int kMaxItemsPerFetch = 100;

}  // namespace

BalancePage Store::balances(const std::string& playerId, int startIndex, int limit) {
    if (limit < 1 || limit > kMaxItemsPerFetch) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "items per fetch must be 1 to 100, not " + std::to_string(limit));
    }
    const auto& ids = economy_.currencyIds;
    // A start equal to the list's size is accepted and gives an empty last page: with 5
    // currencies, 5 works and 6 is refused.
    if (startIndex < 0 || startIndex > static_cast<int>(ids.size())) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "no page starts at " + std::to_string(startIndex));
    }
    // With 250 currencies, a start of 200 and a limit of 100, end is 250 rather than 300, and
    // hasNext comes out false.
    const int end = std::min<int>(startIndex + limit, static_cast<int>(ids.size()));
    std::map<std::string, std::int64_t> stored;
    // One statement: the page is one consistent snapshot.
    for (const auto& row : pool_.single("SELECT currency_id, balance FROM balances WHERE player_id = $1", {playerId})) {
        stored[row.text(0)] = row.integer(1);
    }
    BalancePage page;
    for (int i = startIndex; i < end; ++i) {
        const std::string& id = ids[static_cast<std::size_t>(i)];
        const auto found = stored.find(id);
        page.balances.push_back({id, found == stored.end() ? 0 : found->second});
    }
    page.hasNext = end < static_cast<int>(ids.size());
    page.nextIndex = end;
    return page;
}

Balance Store::changeBalance(SqlConnection& db, const std::string& playerId, const std::string& currencyId,
                             std::int64_t amount, bool increment) {
    if (!economy_.knowsCurrency(currencyId)) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "unknown currency \"" + currencyId + "\"", currencyId);
    }
    // The direction comes from `increment` alone, so a negative amount is refused: it would turn
    // an add into a take.
    if (amount <= 0 || amount > std::numeric_limits<std::int32_t>::max()) {
        throw Refusal(ServiceErrorCode::InvalidArgument, "the amount must be positive and fit a 32-bit signed integer",
                      currencyId);
    }
    // One statement each: a concurrent change of the same balance waits for this one and then
    // sees its result, so no change is lost and none goes below zero or past the ceiling.
    const auto changed =
        increment ? db.exec(
                        "INSERT INTO balances (player_id, currency_id, balance) SELECT CAST($1 AS TEXT), CAST($2 AS TEXT), CAST($3 AS BIGINT)"
                        " WHERE CAST($3 AS BIGINT) <= CAST($4 AS BIGINT)"
                        " ON CONFLICT (player_id, currency_id) DO UPDATE SET balance = balances.balance + excluded.balance"
                        " WHERE balances.balance <= $5 RETURNING balance",
                        {playerId, currencyId, amount, settings_.maxBalance, settings_.maxBalance - amount})
                  : db.exec(
                        "UPDATE balances SET balance = balance - $3"
                        " WHERE player_id = $1 AND currency_id = $2 AND balance >= $3 RETURNING balance",
                        {playerId, currencyId, amount});
    // RETURNING gives a row just when something was written. With a ceiling of 1000 and an amount
    // of 300, an existing balance may be at most 700, and a first insert needs 300 <= 1000.
    if (!changed.empty()) return Balance{currencyId, changed[0].integer(0)};
    if (increment) {
        throw Refusal(ServiceErrorCode::LimitExceeded,
                      "the balance would exceed its ceiling of " + std::to_string(settings_.maxBalance), currencyId);
    }
    // Read for the message alone. A missing row is reported as 0, since the update matches nothing
    // in that case too.
    const auto current = db.exec("SELECT balance FROM balances WHERE player_id = $1 AND currency_id = $2",
                                 {playerId, currencyId});
    throw Refusal(ServiceErrorCode::InsufficientBalance,
                  "the balance of " + currencyId + " (" + (current.empty() ? std::string("0") : current[0].text(0)) +
                      ") is too low for " + std::to_string(amount),
                  currencyId);
}

}  // namespace Vellum::Server
