/*
 * Carries text input between the page and SDL in the browser build. Going out, followTextInput
 * compares SDL's text-input state with the one last sent and tells the page when it changes.
 * Coming in, the page calls the exported C functions, which push SDL events, so typed text arrives
 * through SDL's event queue. On the desktop followTextInput does nothing.
 */
#include "Platform/Web/BrowserKeyboard.hpp"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#endif

namespace Vellum::Platform::Web {

#ifdef __EMSCRIPTEN__

namespace {

EM_JS(void, vellum_show_keyboard, (int show), {
    if (Module.vellumShowKeyboard) Module.vellumShowKeyboard(show !== 0);
});

bool& keyboardShown() {
    static bool shown = false;
    return shown;
}

// SDL's text events carry at most 31 bytes: longer text goes in pieces, whole characters each.
void pushText(std::string_view text, Uint32 type) {
    // The body runs once even for empty text, so an empty editing event still goes out. Editing
    // text is sent as one event.
    do {
        // The cut steps back to the start of a UTF-8 character: 42 bytes of three-byte characters
        // go as 30 and 12, since byte 31 lies inside the eleventh character.
        std::size_t n = std::min<std::size_t>(text.size(), SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
        while (n < text.size() && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = type;
        if (type == SDL_TEXTINPUT) {
            std::memcpy(e.text.text, text.data(), n);
        } else {
            std::memcpy(e.edit.text, text.data(), n);
        }
        SDL_PushEvent(&e);
        text.remove_prefix(n);
    } while (!text.empty() && type == SDL_TEXTINPUT);
}

}  // namespace

void followTextInput() {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (active == keyboardShown()) return;
    keyboardShown() = active;
    vellum_show_keyboard(active ? 1 : 0);
}

#else

void followTextInput() {}

#endif

}  // namespace Vellum::Platform::Web

#ifdef __EMSCRIPTEN__
extern "C" {

EMSCRIPTEN_KEEPALIVE void vellum_text_typed(const char* text) {
    if (text != nullptr && *text != '\0') Vellum::Platform::Web::pushText(text, SDL_TEXTINPUT);
}

EMSCRIPTEN_KEEPALIVE void vellum_text_editing(const char* text) {
    Vellum::Platform::Web::pushText(text != nullptr ? text : "", SDL_TEXTEDITING);
}

// A key the phone's keyboard sends only as a change of the hidden input (8: backspace, 13: return).
EMSCRIPTEN_KEEPALIVE void vellum_key_pressed(int key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key == 8 ? SDLK_BACKSPACE : SDLK_RETURN;
    e.key.keysym.scancode = key == 8 ? SDL_SCANCODE_BACKSPACE : SDL_SCANCODE_RETURN;
    SDL_PushEvent(&e);
}

}  // extern "C"
#endif
