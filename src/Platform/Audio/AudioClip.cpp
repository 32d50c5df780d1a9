/*
 * Frees a clip's sound data, opens its streamed form on demand, and passes loads by path to the
 * current engine's audio device, which keeps the cache.
 */
#include "Platform/Audio/AudioClip.hpp"

#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"

#include <SDL_mixer.h>

namespace Vellum::Platform {

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);
    if (music_) Mix_FreeMusic(music_);
}

_Mix_Music* AudioClip::music() {
    // Marked before the attempt, so a file that fails is tried and logged once; the device's
    // destructor sets the same flag to prevent a later reopen.
    if (!musicTried_) {
        musicTried_ = true;
        music_ = Mix_LoadMUS(file_.c_str());
        if (!music_) Log::error("Cannot open the music '" + name_ + "': " + Mix_GetError());
    }
    return music_;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) {
        Log::error("Cannot load the sound '" + std::string(path) + "': no engine is running");
        return nullptr;
    }
    return AudioDevice::of(*engine).clip(path);
}

}  // namespace Vellum::Platform
