/*
 * Writes paired log lines for economy calls: sent takes the next number from the shared HubState
 * counter and returns it, and the caller hands it to answered so both lines match.
 */
#include "Platform/Services/Embedded/EconomyTrace.hpp"

#include "Platform/Log.hpp"

namespace Vellum::Platform::Embedded::EconomyTrace {

int sent(HubState& state, const std::string& label, const PlayerOperation& operation) {
    const int number = ++state.balanceChangesSent;
    std::string line = "Economy: #" + std::to_string(number) + " sent (" + label + "):";
    // Other kinds of change add nothing, so an operation without balance changes logs a line
    // ending at the colon.
    for (const auto& change : operation.changes()) {
        if (change.kind == OperationChange::Kind::Increment) {
            line += " " + change.currencyId + " +" + std::to_string(change.amount);
        } else if (change.kind == OperationChange::Kind::Decrement) {
            line += " " + change.currencyId + " -" + std::to_string(change.amount);
        }
    }
    Log::info(line);
    return number;
}

void answered(int number, bool applied) {
    Log::info("Economy: #" + std::to_string(number) + (applied ? " applied" : " refused"));
}

}  // namespace Vellum::Platform::Embedded::EconomyTrace
