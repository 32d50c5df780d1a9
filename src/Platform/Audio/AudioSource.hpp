#pragma once

#include "Platform/Component.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace Vellum::Platform {

class AudioClip;

// Plays clips for its scene object. `outputAudioMixerGroup` routes it through
// one of the mixer's groups ("music", "sfx"; empty: the master volume only).
// Sounds stop when the component is disabled or destroyed.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    std::string outputAudioMixerGroup;

    float volume() const { return volume_; }
    void setVolume(float volume);

    // Plays `clip` from its start (restarting it if it plays).
    void Play();
    // Plays a clip once over whatever this source plays; does not touch `clip`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    // Stops every sound of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Whether `clip` (not a one-shot) is playing.
    bool isPlaying() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float level() const { return mute ? 0.0f : volume_; }

    float volume_ = 1;
    std::uint64_t owner_ = 0;
    int channel_ = -1;
    bool awoke_ = false;
};

}  // namespace Vellum::Platform
