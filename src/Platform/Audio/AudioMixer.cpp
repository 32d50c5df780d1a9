/*
 * Stores a decibel value for each named group, turns it into a linear gain, and tells a registered
 * handler after each accepted change.
 */
#include "Platform/Audio/AudioMixer.hpp"

#include "Platform/Log.hpp"

#include <algorithm>
#include <cmath>

namespace Vellum::Platform {

AudioMixer::AudioMixer() : parameters_{{"master", 0.0f}, {"music", 0.0f}, {"sfx", 0.0f}} {}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        Log::error("Audio mixer has no parameter \"" + std::string(name) + "\"");
        return false;
    }
    // std::clamp would let NaN through, so NaN and both infinities become silence.
    if (!std::isfinite(decibels)) decibels = kSilentDecibels;
    it->second = std::clamp(decibels, kSilentDecibels, 20.0f);
    if (changed_) changed_();
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    decibels = it->second;
    return true;
}

float AudioMixer::decibelsToGain(float decibels) {
    if (decibels <= kSilentDecibels) return 0;
    // Every 20 dB is a factor of ten: -20 dB gives 0.1. Values above 0 dB are stored but capped at
    // a gain of 1.
    return std::min(1.0f, std::pow(10.0f, decibels / 20.0f));
}

float AudioMixer::gain(std::string_view group) const {
    float master = 0;
    GetFloat("master", master);
    float g = decibelsToGain(master);
    float own = 0;
    // An unknown group gets the master gain alone; "master" is excluded so it is not applied
    // twice.
    if (!group.empty() && group != "master" && GetFloat(group, own)) g *= decibelsToGain(own);
    return g;
}

}  // namespace Vellum::Platform
