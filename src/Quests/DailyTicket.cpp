/*
 * Asks the economy service for one more adventure ticket and logs how that went.
 */
#include "Quests/DailyTicket.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Services/EconomyBalances.hpp"
#include "Platform/Services/ServiceHub.hpp"

namespace Vellum {

using namespace Platform;

void GrantDailyAdventureTicket() {
    auto* hub = Engine::current().facility<ServiceHub>();
    // Without a service hub the grant is logged and dropped.
    if (!hub) {
        Log::error("Daily adventure ticket: no economy service");
        return;
    }
    // The function does not wait for the outcome; the callback reports it, and the balance logged
    // is the one in the service's answer. A refused grant is not tried again here.
    hub->balances().incrementBalance("ADVENTURETICKETS", 1).then([](const ServiceTask<PlayerBalance>& done) {
        if (done.succeeded()) {
            Log::info("Daily adventure ticket granted: " + std::to_string(done.result().balance) + " now");
        } else {
            Log::error("Daily adventure ticket was refused: " + done.errorMessage());
        }
    });
}

}  // namespace Vellum
