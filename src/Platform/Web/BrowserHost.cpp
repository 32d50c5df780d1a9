#include "Platform/Web/BrowserHost.hpp"

#include "Platform/Web/BrowserKeyboard.hpp"
#include "Platform/Web/BrowserStorage.hpp"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Vellum::Platform::Web {

#ifdef __EMSCRIPTEN__

namespace {

// The page's one game: what the browser calls back into (main thread only).
struct Page {
    std::function<bool()> frame;
    std::function<void(bool)> hidden;
    std::function<std::string(const std::string&)> script;
    std::string answer;  // the last script's answer, read by the page before the next call
};
Page& page() {
    static Page instance;
    return instance;
}

// Mounts the data directory on IndexedDB and reads it back, then tells the game.
EM_JS(void, vellum_mount_storage, (const char* directory), {
    var path = UTF8ToString(directory);
    FS.mkdirTree(path, 448);  // 0700: owner-only, as the desktop makes it
    FS.mount(IDBFS, {}, path);
    FS.chmod(path, 448);
    FS.syncfs(true, function(error) {
        var text = error ? String(error.message || error) : "";
        var length = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(length);
        stringToUTF8(text, buffer, length);
        _vellum_storage_loaded(error ? 0 : 1, buffer);
        _free(buffer);
    });
});

// The page going to the background, coming back, or being left. A phone's browser may kill
// a hidden page without unloading it, so hiding is when the game stores everything.
EM_JS(void, vellum_listen_to_page, (), {
    document.addEventListener("visibilitychange", function() {
        _vellum_page_hidden(document.visibilityState === "hidden" ? 1 : 0);
    });
    window.addEventListener("pagehide", function() { _vellum_page_hidden(1); });
    window.addEventListener("beforeunload", function() { _vellum_page_hidden(1); });
});

void tick() {
    auto& p = page();
    if (!storageState().loaded || !p.frame) return;
    const bool more = p.frame();
    followTextInput();
    persistStorageIfChanged();
    if (!more) {
        emscripten_cancel_main_loop();
        p.frame = nullptr;
        persistStorageNow();
    }
}

}  // namespace

bool inBrowser() { return true; }

std::filesystem::path browserDataDirectory() { return "/vellum"; }

void runFrames(const std::filesystem::path& dataDirectory, std::function<bool()> frame) {
    page().frame = std::move(frame);
    vellum_listen_to_page();
    vellum_mount_storage(dataDirectory.c_str());
    // 0: the browser's animation frames (the display's rate); return at once.
    emscripten_set_main_loop(tick, 0, 0);
}

void onPageHidden(std::function<void(bool hidden)> listener) { page().hidden = std::move(listener); }

void setScriptHandler(std::function<std::string(const std::string& lines)> handler) {
    page().script = std::move(handler);
}

#else

bool inBrowser() { return false; }

std::filesystem::path browserDataDirectory() { return {}; }

void runFrames(const std::filesystem::path&, std::function<bool()> frame) {
    while (frame()) {
    }
}

void onPageHidden(std::function<void(bool hidden)>) {}

void setScriptHandler(std::function<std::string(const std::string& lines)>) {}

#endif

}  // namespace Vellum::Platform::Web

#ifdef __EMSCRIPTEN__
extern "C" {

EMSCRIPTEN_KEEPALIVE void vellum_storage_loaded(int ok, const char* error) {
    Vellum::Platform::Web::Detail::storageLoaded(ok != 0, error != nullptr ? error : "");
}

EMSCRIPTEN_KEEPALIVE void vellum_page_hidden(int hidden) {
    auto& p = Vellum::Platform::Web::page();
    if (p.hidden) p.hidden(hidden != 0);
    if (hidden != 0) Vellum::Platform::Web::persistStorageNow();
}

// The answer stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* vellum_run_script(const char* lines) {
    auto& p = Vellum::Platform::Web::page();
    p.answer = p.script ? p.script(lines != nullptr ? lines : "")
                        : std::string(R"({"status":1,"failure":"the game has not started yet"})");
    return p.answer.c_str();
}

}  // extern "C"
#endif
