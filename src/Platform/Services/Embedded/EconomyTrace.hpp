#pragma once

#include "Platform/Services/Embedded/HubState.hpp"
#include "Platform/Services/PlayerOperations.hpp"

#include <string>

namespace Vellum::Platform::Embedded {

// One log line per call that changes balances or items (an operation, a single balance or
// inventory change), as it is sent (with its balance changes) and as it is answered:
//   Economy: #7 sent (Operation: Shop: gift 102 x1): COOKIES -200
//   Economy: #7 applied            or   Economy: #7 refused
// so a crash trial can tell, from the log of a game it killed, which changes the game had
// been told were stored and which were still on their way. The numbers count from 1 per run.
namespace EconomyTrace {

// Logs the "sent" line and returns the call's number.
int sent(HubState& state, const std::string& label, const PlayerOperation& operation);
void answered(int number, bool applied);

}  // namespace EconomyTrace
}  // namespace Vellum::Platform::Embedded
