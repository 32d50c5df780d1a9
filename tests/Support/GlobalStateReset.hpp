#pragma once

namespace Vellum::Testing {

// Clears the process-wide state the game keeps between frames (the event bus's
// listeners, singleton registrations) so each test starts clean; the game's localization table
// is put back in, as the game has it from its first screen on.
void resetGlobalState();

}  // namespace Vellum::Testing
