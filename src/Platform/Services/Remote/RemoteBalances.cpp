/*
 * Reads and changes currency balances through calls run on the backend's worker. Increments and
 * decrements share change(), which posts the amount and parses the balance in the answer.
 * Listeners are notified from the success hook on the main thread, so a failed change notifies
 * nobody and reading a page does not either.
 */
#include "Platform/Services/Remote/RemoteBalances.hpp"

#include "Platform/Services/Remote/Answers.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"

namespace Vellum::Platform::Remote {

ServiceTask<BalancesPage> RemoteBalances::getBalances(const GetBalancesOptions& options) {
    // Copied out now because the options reference may no longer be valid when the worker runs the
    // job.
    const int perFetch = options.itemsPerFetch;
    const int start = options.startIndex;
    return backend_.call<BalancesPage>(
        CallKind::GetBalances, "Economy: get balances", Access::SignedIn, [=](RemoteContext& context) {
            HttpCall call;
            // A start of 20 with 10 per fetch asks for "/v1/balances?start=20&limit=10".
            call.path = "/v1/balances?start=" + std::to_string(start) + "&limit=" + std::to_string(perFetch);
            const auto answer = context.http().send(call);
            BalancesPage page;
            for (const auto& entry : Answers::array(answer, "balances")) page.balances.push_back(Answers::balance(entry));
            page.hasNext = Answers::boolean(answer, "hasNext");
            page.nextIndex = static_cast<int>(Answers::integer(answer, "nextIndex"));
            return page;
        });
}

ServiceTask<PlayerBalance> RemoteBalances::incrementBalance(const std::string& currencyId, std::int64_t amount) {
    return change(currencyId, amount, true);
}

ServiceTask<PlayerBalance> RemoteBalances::decrementBalance(const std::string& currencyId, std::int64_t amount) {
    return change(currencyId, amount, false);
}

ServiceTask<PlayerBalance> RemoteBalances::change(const std::string& currencyId, std::int64_t amount, bool increment) {
    // Held weakly so that a change still in flight does not keep the listeners alive.
    std::weak_ptr<BalanceListeners> listeners = listeners_;
    const std::string label = std::string("Economy: ") + (increment ? "increment" : "decrement") + " of " +
                              currencyId + " by " + std::to_string(amount);
    return backend_.call<PlayerBalance>(
        increment ? CallKind::IncrementBalance : CallKind::DecrementBalance, label, Access::SignedIn,
        [=](RemoteContext& context) {
            // An empty id would leave an empty path segment, "/v1/balances//increment", so it is
            // refused before sending.
            if (currencyId.empty()) throw ServiceFailure(ServiceErrorCode::InvalidArgument, "unknown currency \"\"");
            HttpCall call;
            call.method = HttpCall::Method::Post;
            // Encoding keeps the id within one segment: "a/b" gives
            // "/v1/balances/a%2Fb/increment".
            call.path = "/v1/balances/" + encodePathSegment(currencyId) + (increment ? "/increment" : "/decrement");
            call.body = nlohmann::json{{"amount", amount}};
            call.idempotencyKey = true;
            return Answers::balance(context.http().send(call));
        },
        [listeners](const PlayerBalance& balance) { BalanceListeners::notify(listeners, balance.currencyId); });
}

Subscription RemoteBalances::onBalanceUpdated(BalanceUpdated listener) {
    return BalanceListeners::add(listeners_, std::move(listener));
}

}  // namespace Vellum::Platform::Remote
