#pragma once

namespace Vellum::Testing {

// Clears the process-wide state the game keeps between frames (the event bus's
// listeners, singleton registrations) so each test starts clean.
void resetGlobalState();

}  // namespace Vellum::Testing
