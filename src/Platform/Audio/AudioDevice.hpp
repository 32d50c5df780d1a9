#pragma once

#include "Platform/Audio/AudioMixer.hpp"
#include "Platform/EngineSystem.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vellum::Platform {

class AudioClip;
class Engine;

// The sound output: SDL2_mixer channels for sound sources, one music stream,
// the mixer's volumes and the clip cache. With no sound device it opens SDL's
// dummy driver; if even that fails the game runs silent and every call is a
// harmless no-op.
class AudioDevice final : public EngineSystem {
public:
    static constexpr int kChannels = 32;

    explicit AudioDevice(Engine& engine);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() override;

    // The engine's sound output, added on first use.
    static AudioDevice& of(Engine& engine);
    static AudioDevice* find(const Engine& engine);

    bool available() const { return open_; }
    const std::string& driver() const { return driver_; }
    AudioMixer& mixer() { return mixer_; }

    std::shared_ptr<AudioClip> clip(std::string_view path);

    // Voices: a clip playing on a channel for an owner (a source id). Returns the
    // channel, or -1 when nothing plays (silent, no free channel, no sound in the clip).
    int play(AudioClip& clip, std::uint64_t owner, std::string group, float volume, bool loop, bool oneShot = false,
             float scale = 1);
    void stopChannel(int channel);
    void stopOwner(std::uint64_t owner);
    bool ownerPlaying(std::uint64_t owner, bool includeOneShots) const;
    bool channelPlaying(int channel, std::uint64_t owner) const;
    // How many voices of a mixer group play now (tests, diagnostics).
    int voicesPlaying(std::string_view group) const;
    // How many voices of a mixer group were started since the device opened: a short clip may
    // already have ended when a test looks (tests, diagnostics).
    int voicesStarted(std::string_view group) const;
    void setOwnerVolume(std::uint64_t owner, float volume);
    void pauseOwner(std::uint64_t owner, bool paused);
    // The volume a channel plays at now, 0 to 1 (tests, diagnostics).
    float channelVolume(int channel) const;
    std::uint64_t newOwnerId() { return nextOwner_++; }

    // Music: one streamed clip at a time, routed to the mixer's "music" group.
    bool PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true, float volume = 1);
    void StopMusic();
    bool musicPlaying() const;
    float musicVolume() const;  // as applied, 0 to 1

    void endFrame() override;

private:
    struct Voice {
        std::uint64_t owner = 0;
        std::string group;
        float volume = 1;  // the owner's volume
        float scale = 1;   // a one-shot's own share of it
        bool oneShot = false;
    };

    void openDevice();
    void applyVolumes();
    void applyVolume(int channel);

    Engine& engine_;
    AudioMixer mixer_;
    bool open_ = false;
    bool mixInit_ = false;
    bool sdlInit_ = false;
    std::string driver_;
    std::vector<Voice> voices_;
    std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, int, std::less<>> voicesStarted_;
    std::shared_ptr<AudioClip> music_;
    float musicLevel_ = 1;
    std::uint64_t nextOwner_ = 1;
};

}  // namespace Vellum::Platform
