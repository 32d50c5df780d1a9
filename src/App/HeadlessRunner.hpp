#pragma once

#include "App/AppOptions.hpp"

namespace Vellum::App {

// Runs the game with no window for `options.frames` frames at a fixed 60 per second
// (until the game quits when no count is given), the engine log on stderr.
// Returns the exit status.
int runHeadless(const AppOptions& options);

}  // namespace Vellum::App
