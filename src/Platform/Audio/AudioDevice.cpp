/*
 * Plays clips on SDL_mixer channels and one music stream, and caches loaded clips. Slot i of
 * voices_ describes mixer channel i, and owner 0 marks a free slot; play fills a slot, while
 * stopping a channel or endFrame clears it. What is heard is the voice's own volume times its
 * mixer group's gain, reapplied when the mixer reports a change. The cache holds weak references,
 * so a clip lives only as long as someone uses it; music_ is the device's own strong reference.
 */
#include "Platform/Audio/AudioDevice.hpp"

#include "Platform/Assets.hpp"
#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Physics/LateSystem.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Vellum::Platform {

AudioDevice::AudioDevice(Engine& engine) : engine_(engine), voices_(kChannels) {
    // A changed group volume reaches the voices and the music already playing, not just later
    // ones.
    mixer_.setChangedHandler([this] { applyVolumes(); });
    openDevice();
}

AudioDevice::~AudioDevice() {
    if (open_) {
        // Playback stops before the loop below frees the sound data it reads from.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Clips still held elsewhere lose their sound data with the device.
    for (auto& [path, weak] : clips_) {
        if (auto clip = weak.lock()) {
            if (clip->chunk_) Mix_FreeChunk(clip->chunk_);
            if (clip->music_) Mix_FreeMusic(clip->music_);
            // One clip can be cached under several names and so be visited more than once;
            // clearing the pointers keeps the second visit from freeing them again.
            clip->chunk_ = nullptr;
            clip->music_ = nullptr;
            clip->musicTried_ = true;
        }
    }
    music_.reset();
    if (open_) Mix_CloseAudio();
    if (mixInit_) Mix_Quit();
    if (sdlInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioDevice& AudioDevice::of(Engine& engine) {
    return lateSystem<AudioDevice>(engine, [&] { return std::make_unique<AudioDevice>(engine); });
}

AudioDevice* AudioDevice::find(const Engine& engine) { return findLateSystem<AudioDevice>(engine); }

void AudioDevice::openDevice() {
    auto tryOpen = [this](std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            error = Mix_GetError();
            // Undoes the successful SDL initialisation, so sdlInit_ is set only when the
            // destructor has a matching quit to make.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        sdlInit_ = true;
        return true;
    };
    std::string error;
    bool ok = tryOpen(error);
    if (!ok) {
        const char* asked = std::getenv("SDL_AUDIODRIVER");
        // If the dummy driver was already asked for, a second attempt would only repeat the first.
        if (!asked || std::string(asked) != "dummy") {
            Log::info("No sound device (" + error + "); trying the silent dummy driver");
            // SDL reads the driver from the environment only.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            ok = tryOpen(error);
        }
    }
    if (!ok) {
        Log::info("Sound is off: " + error);
        return;
    }
    open_ = true;
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    // Missing OGG support is only logged: the device stays open and WAV sounds still play.
    int flags = Mix_Init(MIX_INIT_OGG);
    mixInit_ = true;
    if ((flags & MIX_INIT_OGG) == 0) Log::info(std::string("OGG sounds are not available: ") + Mix_GetError());
    // The mixer starts with fewer channels than voices_ has slots; this makes each slot number a
    // valid channel.
    Mix_AllocateChannels(kChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);
}

namespace {
// A sound converted to the device's format on loading keeps the conversion's buffer, several
// times the size of the converted sound (a music of 22 kHz mono: about nine times the file,
// of which the sound is four); the rest is given back. The mixer frees the buffer with SDL_free.
void fitToSound(Mix_Chunk& chunk) {
    // Only a buffer the mixer allocated may be resized, and a resize to 0 bytes could free it. If
    // the resize fails, the old buffer is still valid and stays in use.
    if (!chunk.allocated || !chunk.abuf || chunk.alen == 0) return;
    if (void* fitted = SDL_realloc(chunk.abuf, chunk.alen)) chunk.abuf = static_cast<Uint8*>(fitted);
}
}  // namespace

std::shared_ptr<AudioClip> AudioDevice::clip(std::string_view path) {
    if (auto it = clips_.find(path); it != clips_.end()) {
        // An expired entry falls through to a fresh load, which overwrites it.
        if (auto cached = it->second.lock()) return cached;
    }
    const AssetLoader& assets = engine_.assets();
    std::optional<std::filesystem::path> file = assets.resolve(path);
    if (!file) file = assets.resolveResource(path, {".wav", ".ogg"});
    if (!file) {
        std::filesystem::path p{std::string(path)};
        if (p.has_extension()) {
            // "Resources/SoundEffect/X.wav" named as a built-in resource with its extension.
            std::string stem = (p.parent_path() / p.stem()).generic_string();
            const std::string prefix = "Assets/Resources/";
            // Resource names start below the Resources folder: "Assets/Resources/SoundEffect/X"
            // becomes "SoundEffect/X". The extension asked for is gone by now, so a request for
            // X.ogg can find X.wav, which is tried first.
            if (stem.rfind(prefix, 0) == 0) stem = stem.substr(prefix.size());
            file = assets.resolveResource(stem, {".wav", ".ogg"});
        }
    }
    if (!file) {
        Log::error("Cannot load the sound '" + std::string(path) + "': no such file");
        return nullptr;
    }
    // Several names of one file share its clip.
    if (auto it = clips_.find(file->string()); it != clips_.end()) {
        if (auto cached = it->second.lock()) {
            // Remembers this name too, so the next request for it is answered by the first lookup.
            clips_[std::string(path)] = cached;
            return cached;
        }
    }
    // The constructor is private to the clip and its friend, so make_shared could not call it.
    std::shared_ptr<AudioClip> loaded(new AudioClip());
    loaded->name_ = file->stem().string();
    loaded->file_ = file->string();
    // Without a device the clip is still returned and cached, with no chunk and length 0; play
    // then answers -1 for it.
    if (open_) {
        loaded->chunk_ = Mix_LoadWAV(loaded->file_.c_str());
        if (!loaded->chunk_) {
            Log::error("Cannot load the sound '" + std::string(path) + "': " + Mix_GetError());
            return nullptr;
        }
        fitToSound(*loaded->chunk_);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) && frequency > 0 && channels > 0) {
            int bytes = SDL_AUDIO_BITSIZE(format) / 8;
            // The chunk is already in the device's format, so its size is divided by the device's
            // bytes per second. At 44100 Hz, two channels and 16 bits that is 176400, so 88200
            // bytes last 0.5 seconds.
            loaded->length_ = static_cast<float>(loaded->chunk_->alen) /
                              static_cast<float>(frequency * channels * (bytes > 0 ? bytes : 2));
        }
    }
    clips_[std::string(path)] = loaded;
    clips_[loaded->file_] = loaded;
    return loaded;
}

int AudioDevice::play(AudioClip& clip, std::uint64_t owner, std::string group, float volume, bool loop, bool oneShot,
                      float scale) {
    if (!open_ || !clip.chunk_) return -1;
    int channel = -1;
    for (int i = 0; i < kChannels; ++i) {
        // A paused channel counts as taken, so its voice can resume later. No voice is cut off for
        // a new one: with all channels busy the call returns -1.
        if (!Mix_Playing(i) && !Mix_Paused(i)) {
            channel = i;
            break;
        }
    }
    if (channel < 0) return -1;
    // The slot is filled and the volume set before playback starts, or the sound would begin at
    // the level left by the channel's previous voice.
    voices_[static_cast<std::size_t>(channel)] = {owner, std::move(group), volume, scale, oneShot};
    applyVolume(channel);
    if (Mix_PlayChannel(channel, clip.chunk_, loop ? -1 : 0) < 0) {
        voices_[static_cast<std::size_t>(channel)] = {};
        return -1;
    }
    // The group is read back from the slot because the parameter has been moved from.
    ++voicesStarted_[voices_[static_cast<std::size_t>(channel)].group];
    return channel;
}

int AudioDevice::voicesStarted(std::string_view group) const {
    const auto it = voicesStarted_.find(group);
    return it == voicesStarted_.end() ? 0 : it->second;
}

void AudioDevice::stopChannel(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    if (open_) Mix_HaltChannel(channel);
    voices_[static_cast<std::size_t>(channel)] = {};
}

void AudioDevice::stopOwner(std::uint64_t owner) {
    for (int i = 0; i < kChannels; ++i) {
        if (voices_[static_cast<std::size_t>(i)].owner == owner) stopChannel(i);
    }
}

bool AudioDevice::channelPlaying(int channel, std::uint64_t owner) const {
    if (!open_ || channel < 0 || channel >= kChannels) return false;
    // The owner is compared because the channel may have passed to another voice since the caller
    // was given its number.
    return voices_[static_cast<std::size_t>(channel)].owner == owner && Mix_Playing(channel) && !Mix_Paused(channel);
}

bool AudioDevice::ownerPlaying(std::uint64_t owner, bool includeOneShots) const {
    for (int i = 0; i < kChannels; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == owner && (includeOneShots || !v.oneShot) && channelPlaying(i, owner)) return true;
    }
    return false;
}

int AudioDevice::voicesPlaying(std::string_view group) const {
    int playing = 0;
    for (int i = 0; i < kChannels; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner != 0 && v.group == group && channelPlaying(i, v.owner)) ++playing;
    }
    return playing;
}

void AudioDevice::setOwnerVolume(std::uint64_t owner, float volume) {
    for (int i = 0; i < kChannels; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        if (v.owner == owner) {
            // Only the owner's volume changes; a one-shot keeps its scale, so volume 0.5 with
            // scale 0.5 gives 0.25 before the group's gain.
            v.volume = volume;
            applyVolume(i);
        }
    }
}

void AudioDevice::pauseOwner(std::uint64_t owner, bool paused) {
    if (!open_) return;
    for (int i = 0; i < kChannels; ++i) {
        if (voices_[static_cast<std::size_t>(i)].owner != owner) continue;
        if (paused) {
            Mix_Pause(i);
        } else {
            Mix_Resume(i);
        }
    }
}

float AudioDevice::channelVolume(int channel) const {
    if (!open_ || channel < 0 || channel >= kChannels || !Mix_Playing(channel)) return 0;
    // A volume of -1 asks the mixer for the current level without changing it.
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void AudioDevice::applyVolume(int channel) {
    if (!open_) return;
    const Voice& v = voices_[static_cast<std::size_t>(channel)];
    float level = v.volume * v.scale * mixer_.gain(v.group);
    // Volume 0.5, scale 0.8 and gain 0.5 make 0.2, which is 25.6 of 128 and is set as 26. The
    // clamp also matters below 0, since the mixer takes a negative volume as a query and would
    // keep the old level.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void AudioDevice::applyVolumes() {
    if (!open_) return;
    for (int i = 0; i < kChannels; ++i) {
        if (voices_[static_cast<std::size_t>(i)].owner != 0) applyVolume(i);
    }
    float level = musicLevel_ * mixer_.gain("music");
    Mix_VolumeMusic(static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool AudioDevice::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume) {
    if (!clip) return false;
    // The clip and its level are recorded even if the call then returns false. Holding the clip
    // keeps its data alive while it streams.
    music_ = clip;
    musicLevel_ = volume;
    if (!open_) return false;
    Mix_Music* music = clip->music();
    if (!music) return false;
    // Sets the music level before the first samples are heard.
    applyVolumes();
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        Log::error("Cannot play the music '" + clip->name() + "': " + Mix_GetError());
        return false;
    }
    return true;
}

void AudioDevice::StopMusic() {
    if (open_) Mix_HaltMusic();
    music_.reset();
}

// music_ may be set although nothing plays, after a failed start or a finished clip, so the mixer
// is asked as well.
bool AudioDevice::musicPlaying() const { return open_ && music_ && Mix_PlayingMusic(); }

float AudioDevice::musicVolume() const {
    if (!open_) return 0;
    return static_cast<float>(Mix_VolumeMusic(-1)) / MIX_MAX_VOLUME;
}

void AudioDevice::endFrame() {
    if (!open_) return;
    // Finished voices free their channel's bookkeeping.
    for (int i = 0; i < kChannels; ++i) {
        Voice& v = voices_[static_cast<std::size_t>(i)];
        // Until this runs, a finished voice still has its owner in the slot, which is why the
        // playing queries also ask the mixer. Paused voices keep their slot.
        if (v.owner != 0 && !Mix_Playing(i) && !Mix_Paused(i)) v = {};
    }
}

}  // namespace Vellum::Platform
