#pragma once

#include "App/AppOptions.hpp"

namespace Vellum::App {

// Runs the game with its screen: in a window with real input (or headless with
// the screen drawn only when asked), optionally starting on another scene than
// "Startup", playing a runner script, and saving the last frame as PNG at the end.
// Returns the exit status.
int runWithScreen(const AppOptions& options);

}  // namespace Vellum::App
