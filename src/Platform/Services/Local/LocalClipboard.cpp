/*
 * Mirrors each text it is given into SDL's clipboard while the video subsystem is up. Reads prefer
 * SDL's text and fall back to the member copy when SDL is down or has none.
 */
#include "Platform/Services/Local/LocalClipboard.hpp"

#include <SDL.h>

namespace Vellum::Platform::Local {

void LocalClipboard::setText(const std::string& text) {
    text_ = text;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(text.c_str());
}

std::string LocalClipboard::text() const {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_HasClipboardText() == SDL_TRUE) {
        if (char* system = SDL_GetClipboardText()) {
            std::string copy = system;
            SDL_free(system);
            return copy;
        }
    }
    return text_;
}

}  // namespace Vellum::Platform::Local
