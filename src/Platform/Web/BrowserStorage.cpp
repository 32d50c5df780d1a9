#include "Platform/Web/BrowserStorage.hpp"

#include "Platform/Log.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Vellum::Platform::Web {

#ifdef __EMSCRIPTEN__

namespace {

// One page, one data directory: the copy's state is the page's (main thread only).
struct Copying {
    StorageState state;
    bool changed = false;  // writes since the last copy started
    bool running = false;  // a copy is in flight
    bool failed = false;   // the last copy failed: the next write or page hide tries again
    std::uint64_t writeMark = 0;   // writes noted
    std::uint64_t copyMark = 0;    // the writes the running copy covers
    std::uint64_t storedMark = 0;  // the writes a finished copy covered
    int unheld = 0;                // CompletionsUnheld scopes open
};
Copying& copying() {
    static Copying instance;
    return instance;
}

// FS.syncfs(false) writes every file whose time changed since the last copy, in one
// IndexedDB transaction, and calls back once it has committed.
EM_JS(void, vellum_start_storage_copy, (), {
    FS.syncfs(false, function(error) {
        var text = error ? String(error.message || error) : "";
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        _vellum_storage_copied(error ? 0 : 1, buffer);
        _free(buffer);
    });
});

void startCopy() {
    auto& c = copying();
    if (c.running || !c.changed || !c.state.loaded) return;
    c.changed = false;
    c.running = true;
    c.copyMark = c.writeMark;
    vellum_start_storage_copy();
}

}  // namespace

void noteStorageWrites() {
    auto& c = copying();
    c.changed = true;
    c.state.pending = true;
    ++c.writeMark;
}

std::uint64_t storageWriteMark() { return copying().writeMark; }

std::uint64_t storageStoredMark() {
    const auto& c = copying();
    return c.unheld > 0 ? c.writeMark : c.storedMark;
}

CompletionsUnheld::CompletionsUnheld() { ++copying().unheld; }
CompletionsUnheld::~CompletionsUnheld() { --copying().unheld; }

void persistStorageNow() {
    auto& c = copying();
    if (c.failed) c.changed = true;
    startCopy();
}

void persistStorageIfChanged() { startCopy(); }

StorageState storageState() { return copying().state; }

namespace Detail {

void storageLoaded(bool ok, const std::string& error) {
    auto& c = copying();
    c.state.loaded = true;
    if (!ok) {
        // The game goes on with what it has; the next write tries to store it again.
        ++c.state.failures;
        c.state.lastError = error;
        Log::error("Cannot read the saved game from the browser's storage: " + error);
    }
}

void storageCopied(bool ok, const std::string& error) {
    auto& c = copying();
    c.running = false;
    c.failed = !ok;
    c.storedMark = c.copyMark;
    if (ok) {
        ++c.state.copies;
    } else {
        // Not again at once (a full storage fails every time): with the next write or page hide.
        ++c.state.failures;
        c.state.lastError = error;
        Log::error("Cannot store the game in the browser's storage: " + error);
    }
    c.state.pending = c.changed || c.failed;
    startCopy();
}

}  // namespace Detail

#else

void noteStorageWrites() {}
std::uint64_t storageWriteMark() { return 0; }
std::uint64_t storageStoredMark() { return 0; }
CompletionsUnheld::CompletionsUnheld() = default;
CompletionsUnheld::~CompletionsUnheld() = default;
void persistStorageNow() {}
void persistStorageIfChanged() {}
StorageState storageState() { return {}; }

namespace Detail {
void storageLoaded(bool, const std::string&) {}
void storageCopied(bool, const std::string&) {}
}  // namespace Detail

#endif

}  // namespace Vellum::Platform::Web

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE void vellum_storage_copied(int ok, const char* error) {
    Vellum::Platform::Web::Detail::storageCopied(ok != 0, error != nullptr ? error : "");
}
#endif
