#pragma once

namespace Vellum::Platform {

// SIGTERM and SIGINT ask the game to quit as closing its window does: the handlers only note
// it, and the engine's quitRequested() reports it on the main thread.
void installQuitSignalHandlers();
bool quitSignalled();
// For tests: forget a signal already noted.
void clearQuitSignal();

}  // namespace Vellum::Platform
