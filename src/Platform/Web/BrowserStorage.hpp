#pragma once

#include <cstdint>
#include <string>

namespace Vellum::Platform::Web {

// The browser build keeps the data directory in memory (Emscripten's file system) and copies
// it into IndexedDB: after every database commit and every file written, at the end of that
// frame (one copy at a time; writes during a copy get one more copy after it), and at once
// when the page is hidden or unloaded. On the desktop files are on disk and these do nothing.

// A database commit or a file write has changed the data directory.
void noteStorageWrites();

// Copies what changed into the browser's storage now (page hidden, unload).
void persistStorageNow();

// Called once per frame by the browser's frame loop: starts the copy that writes asked for.
void persistStorageIfChanged();

// What a killed browser keeps: the main-thread queue holds back each completion posted after
// a write until a copy that began after that write has ended, so the game shows nothing that
// is not in IndexedDB yet. A copy that fails releases them too (the game goes on; the error is
// logged and in `storageState`). The writes noted so far, and those a finished copy covers
// (both 0 on the desktop, where nothing waits).
std::uint64_t storageWriteMark();
std::uint64_t storageStoredMark();

// While the page's runner bridge plays a script in one call no copy can end (the page's
// events wait for the call): completions are not held back meanwhile.
class CompletionsUnheld {
public:
    CompletionsUnheld();
    ~CompletionsUnheld();
    CompletionsUnheld(const CompletionsUnheld&) = delete;
    CompletionsUnheld& operator=(const CompletionsUnheld&) = delete;
};

struct StorageState {
    bool browser = false;         // false on the desktop: every field below stays 0
    bool loaded = false;          // the data directory was read back from IndexedDB
    bool pending = false;         // writes not yet in IndexedDB (a copy waits or runs)
    std::int64_t copies = 0;      // copies into IndexedDB that completed
    std::int64_t failures = 0;    // copies that failed (the next write tries again)
    std::string lastError;
};
StorageState storageState();

// The browser's frame loop and its storage callbacks (BrowserHost, the page's JavaScript).
namespace Detail {
void storageLoaded(bool ok, const std::string& error);
void storageCopied(bool ok, const std::string& error);
}  // namespace Detail

}  // namespace Vellum::Platform::Web
