#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Vellum::Platform::Web {

// Where the game runs in a browser page (the WebAssembly build), the page drives it: the
// browser's animation frames step the engine, the data directory lives in the browser's
// persistent storage, and the page reaches the scripted runner. On the desktop these are
// plain: a loop of frames, a directory on disk, no page.

// True in the browser build.
bool inBrowser();

// The data directory the browser build keeps in the browser's storage (IndexedDB).
std::filesystem::path browserDataDirectory();

// Runs `frame` once per frame until it returns false. In the browser it returns at once:
// the browser's animation frames call `frame`, the first one only after the data directory
// has been read back from the browser's storage (`dataDirectory`, made if missing), and
// what `frame` owns must outlive the call (keep it on the heap). On the desktop it loops
// here, and `dataDirectory` is not touched.
void runFrames(const std::filesystem::path& dataDirectory, std::function<bool()> frame);

// What the page tells the game: hidden (true) or shown again (false), and that it is about
// to be unloaded (`hidden` true, then no more frames may come).
void onPageHidden(std::function<void(bool hidden)> listener);

// The page's entry to the scripted runner: `Module.vellumRun(lines)` hands the lines to
// `handler` and gets its answer (a JSON text). One handler; a later call replaces it.
void setScriptHandler(std::function<std::string(const std::string& lines)> handler);

}  // namespace Vellum::Platform::Web
