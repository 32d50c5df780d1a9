/*
 * Turns a component's play, pause and volume calls into requests to the engine's audio device,
 * identified by an owner id taken on first use. The id covers all sounds of the source, while the
 * stored channel follows only its main clip. Calls that start sound create the device if needed;
 * the others merely look it up, and do nothing without one.
 */
#include "Platform/Audio/AudioSource.hpp"

#include "Platform/Audio/AudioClip.hpp"
#include "Platform/Audio/AudioDevice.hpp"
#include "Platform/Engine.hpp"

#include <algorithm>

namespace Vellum::Platform {

// The owner id, channel and awake flag keep their defaults, so a copy cannot control the
// original's voices and gets its own automatic start.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      volume_(other.volume_) {}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (owner_) {
        if (auto* device = AudioDevice::find(engine())) device->setOwnerVolume(owner_, level());
    }
}

void AudioSource::OnEnable() {
    AudioDevice& device = AudioDevice::of(engine());
    if (!owner_) owner_ = device.newOwnerId();
    // Plays on the first enable only; enabling the source again later does not restart it.
    if (playOnAwake && !awoke_) {
        awoke_ = true;
        Play();
    }
}

void AudioSource::OnDisable() {
    if (!owner_) return;
    if (auto* device = AudioDevice::find(engine())) device->stopOwner(owner_);
    channel_ = -1;
}

void AudioSource::Play() {
    AudioDevice& device = AudioDevice::of(engine());
    if (!owner_) owner_ = device.newOwnerId();
    // Stops the main clip and leaves one-shots running. The owner check avoids halting a channel
    // that has since gone to another source.
    if (channel_ >= 0 && device.channelPlaying(channel_, owner_)) device.stopChannel(channel_);
    channel_ = -1;
    if (!clip || !isActiveAndEnabled()) return;
    channel_ = device.play(*clip, owner_, outputAudioMixerGroup, level(), loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioDevice& device = AudioDevice::of(engine());
    if (!owner_) owner_ = device.newOwnerId();
    // The channel is not stored, so isPlaying() ignores one-shots and Play() does not cut them
    // off.
    device.play(*oneShot, owner_, outputAudioMixerGroup, level(), false, true, std::max(0.0f, volumeScale));
}

void AudioSource::Stop() {
    if (!owner_) return;
    if (auto* device = AudioDevice::find(engine())) device->stopOwner(owner_);
    channel_ = -1;
}

void AudioSource::Pause() {
    if (!owner_) return;
    if (auto* device = AudioDevice::find(engine())) device->pauseOwner(owner_, true);
}

void AudioSource::UnPause() {
    if (!owner_) return;
    if (auto* device = AudioDevice::find(engine())) device->pauseOwner(owner_, false);
}

bool AudioSource::isPlaying() const {
    if (!owner_ || channel_ < 0) return false;
    auto* device = AudioDevice::find(engine());
    return device && device->channelPlaying(channel_, owner_);
}

}  // namespace Vellum::Platform
