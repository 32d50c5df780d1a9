#include "Platform/Services/BalanceListeners.hpp"

#include "Platform/Log.hpp"

#include <exception>

namespace Vellum::Platform {

Subscription BalanceListeners::add(const std::shared_ptr<BalanceListeners>& listeners,
                                   EconomyBalances::BalanceUpdated listener) {
    const int id = listeners->nextId_++;
    listeners->byId_.emplace(id, std::move(listener));
    std::weak_ptr<BalanceListeners> weak = listeners;
    return Subscription([weak, id] {
        if (auto alive = weak.lock()) alive->byId_.erase(id);
    });
}

void BalanceListeners::notify(const std::weak_ptr<BalanceListeners>& listeners, const std::string& currencyId) {
    auto alive = listeners.lock();
    if (!alive) return;
    // A copy: a listener may subscribe or unsubscribe while being told.
    const auto current = alive->byId_;
    for (const auto& [id, listener] : current) {
        if (alive->byId_.count(id) == 0) continue;
        // One failing listener must not keep the others, or the task, from hearing.
        try {
            listener(currencyId);
        } catch (const std::exception& e) {
            Log::error(std::string("Economy: a balance-updated listener failed: ") + e.what());
        }
    }
}

}  // namespace Vellum::Platform
