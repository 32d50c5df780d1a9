#pragma once

#include "App/AppOptions.hpp"

namespace Vellum::App {

// Runs the game in a browser page: the page's animation frames step it (Platform::Web), its
// data directory is kept in the browser's storage, the page going to the background pauses it,
// and the page reaches the scripted runner (`Module.vellumRun`, `Module.vellumLocate`).
// Returns at once with 0 in the browser, the game going on; on the desktop it plays until the
// game quits, like a window run.
int runInBrowser(const AppOptions& options);

}  // namespace Vellum::App
